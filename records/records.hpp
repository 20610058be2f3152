// The record service: the units (console and files) with their open, close
// and backspace, and every statement on them: formatted and list-directed
// writes and reads with their error and end branches, a console line as
// typed, pause and stop. Every line the program writes or reads, on the
// console or in a file, passes through here, driven by a Layout
// (records/layout.hpp) with its items (records/items.hpp).
//
// Conventions
//  - Units are small integers; kConsole stands for standard input/output.
//  - A literal layout is parsed once, at its first use:
//        static const Layout kPrompt("(/13x,'Enter option [1-5] : ',$)");
//        io.write(kConsole, kPrompt, {});
//  - The end of a run is an exception (RunEnd); only the program's outermost
//    routine catches it, and close_all then closes every unit.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "records/file_identity.hpp"
#include "records/items.hpp"
#include "records/layout.hpp"
#include "records/run_end.hpp"

namespace gralvo {

// Units 5 and 6, while no file is opened on them, are the console too; any
// other unit used before an open is connected to the file "fort.<unit>".
inline constexpr int kConsole = -1;

enum class FileStatus { old_file, unknown };  // "OLD" / "UNKNOWN"

struct OpenOptions {
  FileStatus status = FileStatus::unknown;
  bool read_only = false;
  int record_length = 0;  // 0: none given
  // A save: opened for writing only, without waiting for a reader
  // (open_for_writing); a write, flush or close that fails does not end the
  // run: the failure is kept for close_save, which says whether the file was
  // written whole. On any other unit (a file the run relies on) such a
  // failure ends the run at once with the run-time error report, naming the
  // file and the system's reason, after cutting the file back to its last
  // complete record (cut_to_whole_records).
  bool save = false;
};

// What close_save found: the file's name, and the system's reason when the
// file could not be written whole (empty when it was), with what became of
// the file then.
struct SaveOutcome {
  std::string name;
  std::string reason;
  CutShortFile file = CutShortFile::nothing_kept;
  bool whole() const { return reason.empty(); }
};

// ---------------------------------------------------------------------------
class Records {
 public:
  // The console is read a line at a time through `in`; `out` is flushed
  // before every read so prompts and scripted answers interleave correctly.
  Records(std::FILE* in = stdin, std::FILE* out = stdout, std::FILE* err = stderr);
  ~Records();
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  // Formatted write of one statement (possibly several records).
  void write(int unit, const Layout& layout, std::initializer_list<Out> items);
  void write(int unit, const Layout& layout, std::span<const Out> items);
  // List-directed write (a leading blank, then the items).
  void write_list(int unit, std::initializer_list<Out> items);

  // Formatted and list-directed reads. Returns ok, or error / end when the
  // statement has that branch; otherwise the failure ends the run.
  ReadStatus read(int unit, const Layout& layout, std::initializer_list<In> items,
                  Branch branches = Branch::none);
  ReadStatus read(int unit, const Layout& layout, std::span<const In> items,
                  Branch branches = Branch::none);
  ReadStatus read_list(int unit, std::initializer_list<In> items, Branch branches = Branch::none);

  // Files. Names have their trailing blanks removed. Status "OLD" on a missing
  // file, or a file that cannot be created, ends the run with the report.
  // A file this service holds open on another unit (compared by identity, so
  // "./name" and a link to it are the same file) is never opened a second
  // time: that OPEN ends the run with the report.
  void open(int unit, std::string_view name, const OpenOptions& options);
  // Opens a file whose name is asked now: "Enter file name for OPEN on UNIT n: ".
  // A name that cannot be opened, or that names a file held open on another
  // unit, is said so in one line ("Can't open NAME: reason") and asked again,
  // as is an empty name ("A file name is needed."); the end of input ends the
  // run with the report.
  void open_unnamed(int unit, const OpenOptions& options);
  // Opens a save under a name the program gives it (options.save set); the
  // system's reason when it cannot be opened (or the reason a file held open
  // on another unit is not), the run going on; nothing when it is open.
  std::optional<std::string> open_save(int unit, std::string_view name);
  void close(int unit);  // closing a unit that is not open does nothing
  // Closes a save (a unit opened with options.save); when it could not be
  // written whole, a plain file only this name leads to is removed, so that
  // no cut-short file is taken for a save (remove_cut_short). A unit that is
  // not open gives a whole, nameless outcome.
  SaveOutcome close_save(int unit);
  // The unit on which this service holds the file `name` (taken as it
  // stands, blanks included) open, the same file by identity; 0 when none.
  int unit_holding(std::string_view name) const;
  bool is_open(int unit) const;
  bool exists(std::string_view name) const;
  // Back over the record just read. A flush or seek that fails on the way
  // ends the run as a failed write does.
  void backspace(int unit);

  // Puts every complete record written so far into its file and shows the
  // console output. Every wait for an answer on the console does this first,
  // so a run ended from outside while it waits (an interrupt, a hang-up, a
  // termination) leaves its files holding whole records only: a file record
  // left open by "$" stays with the service until its record ends.
  void flush_complete_records();

  // Writes the text as a line, waits for one input line and drops it.
  void pause(std::string_view text);
  // One console line exactly as typed (only its line end removed), read after
  // the flush every console read makes; the end of input ends the run with
  // the run-time error report of a console read.
  std::string read_console_line();
  // Ends the run: closes every file (by the exception reaching main).
  [[noreturn]] void stop();
  [[noreturn]] void stop(std::string_view text);

  // Closes and flushes every unit (main calls this whatever way the run ends).
  // Returns the run-time error report of every file, other than a save, that
  // could not be written whole (empty when there is none).
  std::string close_all();

  struct Unit;

 private:
  struct OpenRefusal;
  // Opens `file_name` on `unit`, or says why it cannot be opened.
  std::optional<OpenRefusal> open_file(int unit, const std::string& file_name, const OpenOptions& options);
  // The unit that holds the file with this device and inode open, or 0.
  int unit_holding(dev_t device, ino_t inode) const;
  Unit& unit_for(int unit, std::string_view statement);
  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  std::map<int, std::unique_ptr<Unit>> units_;
  std::unique_ptr<Unit> console_;
};

}  // namespace gralvo
