// The record service: every line the program writes or reads, on the console
// or in a file, passes through here, driven by a Layout (a run-time format of
// edit descriptors such as "(/13x,'Enter option [1-5] : ',$)").
//
// Conventions
//  - Units are small integers; kConsole stands for standard input/output.
//  - Layout texts are written exactly as the program's messages quote them.
//    The not-equal, less-or-equal and greater-or-equal signs inside message
//    texts are the single bytes 0xAD, 0xB2 and 0xB3 ("\xAD" etc.; close the
//    string literal after a hex escape: "in readdec maxval \xAD" " mx: ").
//  - A literal layout is parsed once, at its first use:
//        static const Layout kPrompt("(/13x,'Enter option [1-5] : ',$)");
//        io.write(kConsole, kPrompt, {});
//  - The end of a run is an exception (RunEnd); run_program catches it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/run_end.hpp"

namespace gralvo {

// Units 5 and 6, while no file is opened on them, are the console too; any
// other unit used before an open is connected to the file "fort.<unit>".
inline constexpr int kConsole = -1;

// ---------------------------------------------------------------------------
// A parsed layout. Immutable once built. Constructing one from a text that
// cannot be interpreted throws the run-time error report (RunEnd, status -1).
class Layout {
 public:
  explicit Layout(std::string_view text);
  ~Layout();
  Layout(Layout&&) noexcept;
  Layout& operator=(Layout&&) noexcept;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  const std::string& text() const { return text_; }

  struct Node;  // parsed form, private to the engine

 private:
  friend class FormatEngine;
  std::string text_;
  std::unique_ptr<Node> root_;
};

// ---------------------------------------------------------------------------
// Items written: integers, reals (single or double precision), texts (written
// with their full length, trailing blanks included) and logicals.
class Out {
 public:
  enum class Kind { integer, real, dbl, text, logical };
  Out(int v) : kind_(Kind::integer), i_(v) {}
  Out(float v) : kind_(Kind::real), f_(v) {}
  Out(double v) : kind_(Kind::dbl), d_(v) {}
  Out(bool v) : kind_(Kind::logical), b_(v) {}
  Out(const char* v) : kind_(Kind::text), s_(v) {}
  Out(std::string_view v) : kind_(Kind::text), s_(v) {}
  Out(const std::string& v) : kind_(Kind::text), s_(v) {}

  Kind kind() const { return kind_; }
  std::int32_t integer() const { return i_; }
  float real() const { return f_; }
  double dbl() const { return d_; }
  bool logical() const { return b_; }
  std::string_view text() const { return s_; }

 private:
  Kind kind_;
  std::int32_t i_ = 0;
  float f_ = 0.0f;
  double d_ = 0.0;
  bool b_ = false;
  std::string_view s_;
};

// A real value converted for an integer field: truncated toward zero
// (int_item) or rounded to the nearest integer, halves away from zero
// (nint_item). Within the 32-bit range the item is that integer; beyond it (or
// NaN) it stays real, and an I field shows it as asterisks (1.0e10 in I4 gives
// "****"). A real item given straight to an I field is truncated the same way.
Out int_item(double v);
Out nint_item(double v);

// Items read: references to the program's variables. A text variable has a
// fixed length: after the read it holds exactly `length` characters (padded
// with blanks, or the rightmost characters kept, as the descriptor says).
class In {
 public:
  enum class Kind { integer, real, dbl, text, logical };
  In(std::int32_t& v) : kind_(Kind::integer), i_(&v) {}
  In(float& v) : kind_(Kind::real), f_(&v) {}
  In(double& v) : kind_(Kind::dbl), d_(&v) {}
  In(bool& v) : kind_(Kind::logical), b_(&v) {}
  static In text(std::string& v, int length) { return In(v, length); }

  Kind kind() const { return kind_; }
  std::int32_t& integer() const { return *i_; }
  float& real() const { return *f_; }
  double& dbl() const { return *d_; }
  bool& logical() const { return *b_; }
  std::string& text() const { return *s_; }
  int length() const { return len_; }

 private:
  In(std::string& v, int length) : kind_(Kind::text), s_(&v), len_(length) {}
  Kind kind_;
  std::int32_t* i_ = nullptr;
  float* f_ = nullptr;
  double* d_ = nullptr;
  bool* b_ = nullptr;
  std::string* s_ = nullptr;
  int len_ = 0;
};

// Which branches a read statement has. A failure without its branch ends the
// run with the run-time error report.
enum class Branch { none = 0, error = 1, end = 2, both = 3 };

enum class ReadStatus { ok, error, end };

enum class FileStatus { old_file, unknown };  // "OLD" / "UNKNOWN"

struct OpenOptions {
  FileStatus status = FileStatus::unknown;
  bool read_only = false;
  int record_length = 0;  // 0: none given
  // A save: opened for writing only, without waiting for a reader
  // (open_for_writing); a write, flush or close that fails does not end the
  // run: the failure is kept for close_save, which says whether the file was
  // written whole. On any other unit (the report file above all) such a
  // failure ends the run at once with the run-time error report, naming the
  // file and the system's reason, after cutting the file back to its last
  // complete record.
  bool save = false;
};

// Which file a stream writes: its device and inode, whether it is a plain
// file, and its size when it was looked at.
struct WrittenFile {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;
  off_t size = 0;
};
// The file open on descriptor `fd`; a plain-file-less, zero identity when it
// cannot be told.
WrittenFile written_file(int fd);

// What became of a file that a failed write left cut short.
enum class CutShortFile {
  nothing_kept,  // not a plain file (a device, a pipe), or a plain file left empty
  removed,       // the plain file the name alone led to, removed
  holds_part,    // kept (a link leads to it, or it has other names), holding part of what was written
};
// Removes `name` after a write left its file (`file`, as it was when its
// stream was closed) cut short, so that it is never taken for whole: only
// when the name itself still is that plain file and the file has no other
// name. A device, a link the name goes through, a file with several names or
// a name that now leads elsewhere is left alone. Says what became of the file.
CutShortFile remove_cut_short(const std::string& name, const WrittenFile& file);

// Cuts the plain file open on `fd` back to the end of its last complete
// record (its last line end), so that a file a failed write ended inside a
// record holds whole records only. Anything else is left as it is.
void cut_to_whole_records(int fd);

// Opens `name` for writing only, made or emptied, without waiting for a
// reader: a named pipe that no process reads fails at once (ENXIO) instead of
// taking the writes into its buffer, or blocking, with nobody to read them.
// The descriptor is blocking once open; -1 with errno set when it cannot be
// opened.
int open_for_writing(const std::string& name);

// Why a file held open on `unit` is not opened again: "this run has it open
// on unit N", as every name question says it.
std::string held_open_reason(int unit);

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
// Internal records (a write into, or a read from, a character variable).
// format_record pads or cuts the result to `length` characters when length>0;
// a layout that produces several records joins them with '\n'.
std::string format_record(const Layout& layout, std::span<const Out> items, int length = 0);
std::string format_record(const Layout& layout, std::initializer_list<Out> items, int length = 0);
ReadStatus read_record(std::string_view record, const Layout& layout, std::span<const In> items,
                       Branch branches = Branch::none);
ReadStatus read_record(std::string_view record, const Layout& layout, std::initializer_list<In> items,
                       Branch branches = Branch::none);

// Makes sure standard input, output and error are open (on /dev/null where
// one was closed) before any file is opened, so that no file the program opens
// is given the number of a standard stream and receives console text; and
// makes a write beyond the file-size limit fail with an error the writer
// reports, instead of ending the process. Called first thing in a run.
void guard_standard_streams();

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
