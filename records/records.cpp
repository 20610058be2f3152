// The record service: units (console and files), formatted and list-directed
// statements, guarded reads, pause and stop.
#include "records/records.hpp"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "records/edit.hpp"
#include "records/format_engine.hpp"
#include "records/internal_record.hpp"
#include "records/list_directed.hpp"
#include "records/text_trim.hpp"

namespace gralvo {

struct Records::Unit {
  int number = 0;
  bool console = false;
  std::string name;
  std::FILE* file = nullptr;
  bool read_only = false;
  std::size_t record_length = 0;  // 0: none
  enum class Op { none, read, write } last = Op::none;
  bool at_end = false;            // the last read met the end of the file
  bool may_go_on = false;         // the file may hold records after the position
  bool record_open = false;       // the last write left its record open ("$")
  // The text of a file record left open by "$". It stays here, out of the
  // stream, until its record ends, so that a flush never puts half a record
  // into the file.
  std::string held;
  WrittenFile identity;  // the file as opened
  bool save = false;  // a failed write is kept for close_save, not a run end
  int error = 0;      // errno of the first write, flush or close that failed
  bool reported = false;  // its failure has ended the run already
};

namespace {

constexpr std::size_t kLongestName = 1024;

// One line of a stream without its "\n" (and "\r"); false at the end.
bool read_line(std::FILE* f, std::string& line) {
  char* buffer = nullptr;
  std::size_t capacity = 0;
  const ssize_t n = ::getline(&buffer, &capacity, f);
  if (n < 0) {
    std::free(buffer);
    return false;
  }
  line.assign(buffer, static_cast<std::size_t>(n));
  std::free(buffer);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Keeps the reason of the first failed write, flush or close of a file unit
// (a stream whose error flag is set without a reason at hand gives EIO).
void note_failure(Records::Unit& u) {
  if (u.error == 0) u.error = errno != 0 ? errno : EIO;
}

// Writes a record's text, and its line end when it ends; false when the
// stream did not take it all.
bool put_record(std::FILE* f, std::string_view record, bool ends) {
  bool whole = true;
  if (!record.empty()) whole = std::fwrite(record.data(), 1, record.size(), f) == record.size();
  if (ends && whole) whole = std::fputc('\n', f) != EOF;
  return whole;
}

// Puts the held text of an open file record into the stream, where the next
// operation on the unit (a read, a backspace, a close) expects it.
void release_held(Records::Unit& u) {
  if (!u.held.empty() && u.file != nullptr && !put_record(u.file, u.held, false)) note_failure(u);
  u.held.clear();
}

// A record left open by "$" is ended when its unit closes, so every file,
// and the console at the end of a run, ends with a complete line.
void end_open_record(Records::Unit& u) {
  release_held(u);
  if (u.record_open && u.file != nullptr && std::fputc('\n', u.file) == EOF) note_failure(u);
  u.record_open = false;
}

// Puts what the stream holds for a unit into its file, noting a failure.
void flush_unit(Records::Unit& u) {
  if (std::fflush(u.file) != 0 || std::ferror(u.file) != 0) note_failure(u);
}

// After a failed write: what the stream still holds is dropped (it cannot
// be written, and must not reach the file later), and a unit that is not a
// save is cut back to its last complete record.
void abandon_unwritten(Records::Unit& u) {
  u.held.clear();
  u.record_open = false;
  if (u.file == nullptr) return;
  ::__fpurge(u.file);
  if (!u.save) cut_to_whole_records(::fileno(u.file));
}

// Closes a unit's stream, noting a failure of its last flush. The file is
// looked at just before, so that a save that failed knows what it left.
void close_stream(Records::Unit& u) {
  if (u.file == nullptr) return;
  if (std::fflush(u.file) != 0 || std::ferror(u.file) != 0) note_failure(u);
  if (u.error != 0) abandon_unwritten(u);
  u.identity = written_file(::fileno(u.file));
  if (std::fclose(u.file) != 0) note_failure(u);
  u.file = nullptr;
}

// The run-time error report of a file that could not be written.
RunEnd write_failure(const Records::Unit& u);

// A failed write of a unit that is not a save ends the run at once: no file
// the run relies on is taken for whole when it is not.
void end_run_if_failed(Records::Unit& u) {
  if (u.error == 0 || u.save || u.reported) return;
  u.reported = true;
  abandon_unwritten(u);
  throw write_failure(u);
}

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

// ---------------------------------------------------------------------------
// Units.

Records::Records(std::FILE* in, std::FILE* out, std::FILE* err)
    : in_(in), out_(out), err_(err), console_(std::make_unique<Unit>()) {
  console_->console = true;
  console_->number = kConsole;
}

Records::~Records() { close_all(); }

Records::Unit& Records::unit_for(int unit, std::string_view statement) {
  const auto it = units_.find(unit);
  if (it != units_.end()) return *it->second;
  // The console also answers to the usual numbers of standard input and output.
  if (unit == kConsole || unit == 5 || unit == 6) return *console_;
  // A unit used before any open is connected to the file "fort.<unit>".
  OpenOptions options;
  options.status = FileStatus::unknown;
  const std::string name = "fort." + std::to_string(unit);
  if (exists(name)) options.status = FileStatus::old_file;
  open(unit, name, options);
  (void)statement;
  return *units_.at(unit);
}

namespace {

std::string describe(std::string_view verb, const Records::Unit& u) {
  std::string s(verb);
  s += " statement on unit ";
  if (u.console) return s + (verb == "READ" ? "5 (standard input)" : "6 (standard output)");
  return s + std::to_string(u.number) + " (file " + quoted(u.name) + ")";
}

RunEnd write_failure(const Records::Unit& u) {
  return run_time_error("Cannot write file " + quoted(u.name) + ": " + std::strerror(u.error), describe("WRITE", u));
}

// Standard C streams need a positioning call between reading and writing;
// after writing it puts the stream's records into the file, a failure of
// which is a failed write.
void switch_to(Records::Unit& u, Records::Unit::Op op) {
  if (u.last != op && u.last != Records::Unit::Op::none && std::fseek(u.file, 0, SEEK_CUR) != 0) {
    note_failure(u);
    end_run_if_failed(u);
  }
  u.last = op;
}

// The stream a write goes to.
std::FILE* begin_write(Records::Unit& u, std::FILE* console) {
  if (u.console) return console;
  if (u.read_only) throw run_time_error("Cannot write to a file opened for reading only", describe("WRITE", u));
  switch_to(u, Records::Unit::Op::write);
  u.at_end = false;
  return u.file;
}

// One record of a write. A file record left open by "$" is held back until
// its record ends; the console gets every piece at once (a prompt shows
// before its answer is typed).
void emit_record(Records::Unit& u, std::FILE* f, std::string_view record, bool ends) {
  if (!u.console && !ends) {
    u.held.append(record);
  } else if (u.console) {
    put_record(f, record, ends);
  } else {
    release_held(u);
    if (!put_record(f, record, ends)) note_failure(u);
  }
  u.record_open = !ends;
}

// A write makes its record the last of a sequential file; a write that the
// file did not take ends the run unless the unit is a save.
void end_write(Records::Unit& u) {
  if (u.console) return;
  if (u.may_go_on) {
    flush_unit(u);
    if (u.error == 0 && ::ftruncate(::fileno(u.file), std::ftell(u.file)) != 0) {
      if (!u.save) {
        throw run_time_error(std::string("Cannot shorten the file: ") + std::strerror(errno), describe("WRITE", u));
      }
      note_failure(u);
    }
    u.may_go_on = false;
  }
  end_run_if_failed(u);
}

}  // namespace

void Records::write(int unit, const Layout& layout, std::initializer_list<Out> items) {
  write(unit, layout, std::span<const Out>(items.begin(), items.size()));
}

void Records::write(int unit, const Layout& layout, std::span<const Out> items) {
  Unit& u = unit_for(unit, "WRITE");
  std::FILE* f = begin_write(u, out_);
  const std::size_t longest = u.record_length > 0 ? u.record_length : kLongestRecord;
  try {
    FormatEngine::write(layout, items, longest,
                        [f, &u](std::string_view record, bool ends) { emit_record(u, f, record, ends); });
  } catch (const LayoutFault& fault) {
    throw run_time_error(fault.reason, describe("WRITE", u));
  }
  end_write(u);
}

void Records::write_list(int unit, std::initializer_list<Out> items) {
  const std::string line = list_line(std::span<const Out>(items.begin(), items.size()));
  Unit& u = unit_for(unit, "WRITE");
  emit_record(u, begin_write(u, out_), line, true);
  end_write(u);
}

ReadStatus Records::read(int unit, const Layout& layout, std::initializer_list<In> items, Branch branches) {
  return read(unit, layout, std::span<const In>(items.begin(), items.size()), branches);
}

namespace {

// The source of input records of a unit: the console, which first puts every
// complete record into its file and shows the prompt (the run may be ended
// from outside while it waits), or a file.
FormatEngine::Next record_source(Records::Unit& u, Records& io, std::FILE* in) {
  if (u.console) {
    return [&io, in](std::string& record) {
      io.flush_complete_records();
      return read_line(in, record);
    };
  }
  return [&u](std::string& record) {
    if (u.at_end) return false;
    release_held(u);
    switch_to(u, Records::Unit::Op::read);
    u.may_go_on = true;
    if (read_line(u.file, record)) return true;
    u.at_end = true;
    return false;
  };
}

}  // namespace

ReadStatus Records::read(int unit, const Layout& layout, std::span<const In> items, Branch branches) {
  Unit& u = unit_for(unit, "READ");
  const FormatEngine::Next next = record_source(u, *this, in_);
  try {
    FormatEngine::read(layout, items, next, u.console ? "End of input" : "End of file");
  } catch (const ReadFailure& failure) {
    return settle_read_failure(failure, branches, describe("READ", u));
  } catch (const LayoutFault& fault) {
    throw run_time_error(fault.reason, describe("READ", u));
  }
  return ReadStatus::ok;
}

ReadStatus Records::read_list(int unit, std::initializer_list<In> items, Branch branches) {
  Unit& u = unit_for(unit, "READ");
  const FormatEngine::Next next = record_source(u, *this, in_);
  try {
    read_list_items(std::span<const In>(items.begin(), items.size()), next,
                    u.console ? "End of input" : "End of file");
  } catch (const ReadFailure& failure) {
    return settle_read_failure(failure, branches, describe("READ", u));
  }
  return ReadStatus::ok;
}

// Why a file could not be opened: the run-time error's reason, and the short
// reason a question that asks the name again shows.
struct Records::OpenRefusal {
  std::string report;
  std::string reason;
};

std::optional<Records::OpenRefusal> Records::open_file(int unit, const std::string& file_name,
                                                       const OpenOptions& options) {
  struct stat info {};
  const bool there = !file_name.empty() && ::stat(file_name.c_str(), &info) == 0;
  const auto open_one = units_.find(unit);
  if (open_one != units_.end()) {
    const Unit& u = *open_one->second;
    if (u.name == file_name || (there && u.identity.device == info.st_dev && u.identity.inode == info.st_ino)) {
      return std::nullopt;
    }
  }
  // A file held open on another unit is never opened a second time: that
  // would empty it, or write into it from two places.
  if (const int holder = there ? unit_holding(info.st_dev, info.st_ino) : 0; holder != 0 && holder != unit) {
    return OpenRefusal{"File " + quoted(file_name) + " is open on unit " + std::to_string(holder),
                       held_open_reason(holder)};
  }
  if (open_one != units_.end()) close(unit);
  if (options.status == FileStatus::old_file && !there) {
    return OpenRefusal{"File " + quoted(file_name) + " does not exist", std::strerror(ENOENT)};
  }
  auto u = std::make_unique<Unit>();
  u->number = unit;
  u->name = file_name;
  u->record_length = options.record_length > 0 ? static_cast<std::size_t>(options.record_length) : 0;
  u->read_only = options.read_only;
  u->save = options.save;
  if (options.save) {
    const int fd = open_for_writing(file_name);
    u->file = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (fd >= 0 && u->file == nullptr) {
      const int error = errno;
      ::close(fd);
      errno = error;
    }
  } else if (options.status == FileStatus::old_file || (options.read_only && there)) {
    u->file = options.read_only ? nullptr : std::fopen(file_name.c_str(), "r+");
    if (u->file == nullptr) {
      // A file that may not be written is opened for reading only.
      u->file = std::fopen(file_name.c_str(), "r");
      u->read_only = true;
    }
    u->may_go_on = true;
  } else {
    u->file = std::fopen(file_name.c_str(), "w+");
  }
  if (u->file == nullptr) {
    const std::string reason = std::strerror(errno);
    return OpenRefusal{"Cannot open file " + quoted(file_name) + ": " + reason, reason};
  }
  struct stat opened {};
  if (::fstat(::fileno(u->file), &opened) == 0 && S_ISDIR(opened.st_mode)) {
    std::fclose(u->file);
    return OpenRefusal{"Cannot open file " + quoted(file_name) + ": it is a directory", "it is a directory"};
  }
  u->identity = written_file(::fileno(u->file));
  units_[unit] = std::move(u);
  return std::nullopt;
}

void Records::open(int unit, std::string_view name, const OpenOptions& options) {
  const std::string statement = "OPEN statement on unit " + std::to_string(unit);
  if (unit == kConsole) throw run_time_error("The console cannot be opened as a file", statement);
  if (const auto refusal = open_file(unit, std::string(trim_blanks_and_tabs(name)), options)) {
    throw run_time_error(refusal->report, statement);
  }
}

std::optional<std::string> Records::open_save(int unit, std::string_view name) {
  if (unit == kConsole) throw run_time_error("The console cannot be opened as a file", "OPEN statement on the console");
  const auto refusal = open_file(unit, std::string(trim_blanks_and_tabs(name)), OpenOptions{.save = true});
  if (refusal) return refusal->reason;
  return std::nullopt;
}

void Records::open_unnamed(int unit, const OpenOptions& options) {
  // The record service's own question and its answer to a name it cannot
  // open, not records of the program: they go straight to the console and
  // leave the console's open record as it was.
  static const Layout kAskName("('Enter file name for OPEN on UNIT ',a,': ',$)");
  static const Layout kCannotOpen("('Can''t open ',a,': ',a,'.')");
  static const Layout kNameNeeded("('A file name is needed.')");
  const std::string statement = "OPEN statement on unit " + std::to_string(unit);
  if (unit == kConsole) throw run_time_error("The console cannot be opened as a file", statement);
  for (;;) {
    put_record(out_, format_record(kAskName, {std::to_string(unit)}), false);
    flush_complete_records();
    std::string name;
    if (!read_line(in_, name)) throw run_time_error("End of input while asking for a file name", statement);
    if (name.size() > kLongestName) name.resize(kLongestName);
    const std::string file_name(trim_blanks_and_tabs(name));
    if (file_name.empty()) {
      put_record(out_, format_record(kNameNeeded, {}), true);
      continue;
    }
    const auto refusal = open_file(unit, file_name, options);
    if (!refusal) return;
    put_record(out_, format_record(kCannotOpen, {file_name, refusal->reason}), true);
  }
}

void Records::close(int unit) {
  const auto it = units_.find(unit);
  if (it == units_.end()) return;
  const std::unique_ptr<Unit> u = std::move(it->second);
  units_.erase(it);
  end_open_record(*u);
  close_stream(*u);
  end_run_if_failed(*u);
}

SaveOutcome Records::close_save(int unit) {
  const auto it = units_.find(unit);
  if (it == units_.end()) return {};
  const std::unique_ptr<Unit> u = std::move(it->second);
  units_.erase(it);
  end_open_record(*u);
  close_stream(*u);
  end_run_if_failed(*u);
  if (u->error == 0) return SaveOutcome{u->name, ""};
  return SaveOutcome{u->name, std::strerror(u->error), remove_cut_short(u->name, u->identity)};
}

int Records::unit_holding(std::string_view name) const {
  const std::string file_name(name);
  struct stat info {};
  if (file_name.empty() || ::stat(file_name.c_str(), &info) != 0) return 0;
  return unit_holding(info.st_dev, info.st_ino);
}

int Records::unit_holding(dev_t device, ino_t inode) const {
  for (const auto& [number, u] : units_) {
    if (u->identity.device == device && u->identity.inode == inode) return number;
  }
  return 0;
}

bool Records::is_open(int unit) const { return unit == kConsole || units_.count(unit) != 0; }

bool Records::exists(std::string_view name) const {
  const std::string file_name(trim_blanks_and_tabs(name));
  if (file_name.empty()) return false;
  struct stat info {};
  return ::stat(file_name.c_str(), &info) == 0;
}

void Records::backspace(int unit) {
  const auto it = units_.find(unit);
  if (it == units_.end()) return;
  Unit& u = *it->second;
  release_held(u);
  if (u.at_end) {  // back over the end of the file: the next read meets it again
    u.at_end = false;
    return;
  }
  if (std::fflush(u.file) != 0) {
    note_failure(u);
    end_run_if_failed(u);
  }
  errno = 0;
  const off_t pos = ::ftello(u.file);
  if (pos == 0) return;
  // Back over the line end of the record just read, then to the line end
  // before it (or the start of the file).
  char own_end = 0;
  off_t start = -1;
  if (pos > 0 && ::pread(::fileno(u.file), &own_end, 1, pos - 1) == 1) {
    start = after_last_line_end(::fileno(u.file), own_end == '\n' ? pos - 1 : pos);
  }
  if (start < 0 || ::fseeko(u.file, start, SEEK_SET) != 0) {
    throw run_time_error(std::string("Cannot go back over the record: ") + std::strerror(errno != 0 ? errno : EIO),
                         describe("BACKSPACE", u));
  }
  u.last = Unit::Op::none;
  u.may_go_on = true;
}

void Records::pause(std::string_view text) {
  put_record(out_, text, true);
  console_->record_open = false;
  flush_complete_records();
  std::string dropped;
  (void)read_line(in_, dropped);
}

std::string Records::read_console_line() {
  flush_complete_records();
  std::string line;
  if (!read_line(in_, line)) throw run_time_error("End of input", describe("READ", *console_));
  return line;
}

void Records::stop() { throw RunEnd{0, ""}; }

void Records::stop(std::string_view text) {
  if (trim_blanks_and_tabs(text).empty()) throw RunEnd{0, ""};
  throw RunEnd{0, std::string(text)};
}

void Records::flush_complete_records() {
  for (auto& [number, unit] : units_) {
    if (unit->last == Unit::Op::write) flush_unit(*unit);
  }
  if (out_ != nullptr) std::fflush(out_);
  for (auto& [number, unit] : units_) end_run_if_failed(*unit);
}

std::string Records::close_all() {
  std::string failures;
  for (auto& [number, unit] : units_) {
    end_open_record(*unit);
    close_stream(*unit);
    if (unit->error != 0 && !unit->save && !unit->reported) failures += write_failure(*unit).message;
  }
  units_.clear();
  if (console_ && console_->record_open && out_ != nullptr) std::fputc('\n', out_);
  if (console_) console_->record_open = false;
  if (out_ != nullptr) std::fflush(out_);
  if (err_ != nullptr) std::fflush(err_);
  return failures;
}

}  // namespace gralvo
