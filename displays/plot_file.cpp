#include "displays/plot_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gralvo {

namespace {

// The file PLplot opens for the name `answer`: without its first "%n" (the
// place of a family member's number; this program draws no families).
std::string file_for_name(std::string answer) {
  const auto at = answer.find("%n");
  if (at != std::string::npos) answer.erase(at, 2);
  return answer;
}

}  // namespace

ssize_t PlotFile::Sink::read(void* cookie, char* buffer, std::size_t size) {
  auto* sink = static_cast<Sink*>(cookie);
  for (;;) {
    const ssize_t n = ::read(sink->fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Writes the whole buffer; a write that fails, or that takes no byte, fails
// the stream.
ssize_t PlotFile::Sink::write(void* cookie, const char* buffer, std::size_t size) {
  auto* sink = static_cast<Sink*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(sink->fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->fail(n < 0 ? errno : EIO);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

int PlotFile::Sink::seek(void* cookie, off64_t* offset, int whence) {
  auto* sink = static_cast<Sink*>(cookie);
  const off64_t at = ::lseek64(sink->fd, *offset, whence);
  if (at < 0) {
    sink->fail(errno);
    return -1;
  }
  *offset = at;
  return 0;
}

// The file is looked at just before it is closed, so that a drawing that
// could not be written whole knows what it left.
int PlotFile::Sink::close(void* cookie) {
  std::unique_ptr<Sink> sink(static_cast<Sink*>(cookie));
  *sink->closed = written_file(sink->fd);
  if (::close(sink->fd) == 0) return 0;
  sink->fail(errno);
  return -1;
}

bool PlotFile::open(const std::string& name) {
  const int fd = open_for_writing(name);
  if (fd < 0) return false;
  auto failure = std::make_shared<int>(0);
  auto closed = std::make_shared<WrittenFile>(written_file(fd));
  auto sink = std::make_unique<Sink>(Sink{fd, failure, closed});
  std::FILE* stream = ::fopencookie(sink.get(), "w", {&Sink::read, &Sink::write, &Sink::seek, &Sink::close});
  if (stream == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  sink.release();  // the stream's now
  name_ = name;
  stream_ = stream;
  failure_ = std::move(failure);
  file_ = std::move(closed);
  return true;
}

void PlotFile::check_written(Records& io) const {
  if (!failure_ || *failure_ == 0) return;
  static const Layout kCannotWrite("('Can''t write ',a,': ',a,'.')");
  static const Layout kRemoved("('Can''t write ',a,': ',a,'. The file was removed.')");
  static const Layout kHoldsPart("('Can''t write ',a,': ',a,'. ',a,' holds only part of the plot.')");
  const std::string reason = std::strerror(*failure_);
  switch (remove_cut_short(name_, *file_)) {
    case CutShortFile::nothing_kept:
      io.write(kConsole, kCannotWrite, {name_, reason});
      break;
    case CutShortFile::removed:
      io.write(kConsole, kRemoved, {name_, reason});
      break;
    case CutShortFile::holds_part:
      io.write(kConsole, kHoldsPart, {name_, reason, name_});
      break;
  }
}

void ask_output_file(Records& io, PlotFile& file) {
  static const Layout kPrompt("('Enter graphics output file name: ',$)");
  static const Layout kCannotOpen("('Can''t open ',a,': ',a,'.')");
  // A drawing goes only into a file the program opened: on standard output
  // PLplot would write unchecked, and the PostScript devices rewind their
  // file to complete its header (over the console text).
  static const Layout kNoStandardOutput("('Can''t write the plot to standard output: name a file.')");
  for (;;) {
    io.write(kConsole, kPrompt, {});
    const std::string answer = io.read_console_line();
    if (answer.empty()) continue;
    if (answer == "-") {
      io.write(kConsole, kNoStandardOutput, {});
      continue;
    }
    const std::string name = file_for_name(answer);
    if (const int unit = io.unit_holding(name); unit != 0) {
      io.write(kConsole, kCannotOpen, {name, held_open_reason(unit)});
    } else if (file.open(name)) {
      return;
    } else {
      io.write(kConsole, kCannotOpen, {name, std::strerror(errno)});
    }
  }
}

}  // namespace gralvo
