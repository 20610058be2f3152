#include "displays/display_cycle.hpp"

#include <plplot.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/records.hpp"
#include "records/text_trim.hpp"

namespace gralvo {

static_assert(std::is_same_v<PLFLT, double>, "the polyline buffer widens to PLplot's double precision");

void frame_top_panel(const PlotStyle& style, const char* x_opt, const char* y_opt, const char* x_label,
                     const char* y_label, const char* title) {
  plvpor(0.1, 0.9, 0.2, 0.9);
  plwind(style.x_min, style.x_max, style.y_min, style.y_max);
  plcol0(style.frame_colour);
  plbox(x_opt, style.x_major, style.x_minor, y_opt, style.y_major, style.y_minor);
  plcol0(style.text_colour);
  pllab(x_label, y_label, title);
}

namespace {

// The file PLplot opens for the name `answer`: without its first "%n" (the
// place of a family member's number; this program draws no families).
std::string file_for_name(std::string answer) {
  const auto at = answer.find("%n");
  if (at != std::string::npos) answer.erase(at, 2);
  return answer;
}

// The file a drawing writes, opened by the program and handed to PLplot as a
// stream. PLplot checks none of its writes (a full disk would leave a file
// cut short, or empty, without a word), so the stream writes through
// functions of its own that keep the system's reason of the first write, seek
// or close that fails. PLplot closes the stream itself (in plend, after
// seeking back to the start to complete the PostScript header).
class PlotFile {
 public:
  PlotFile() = default;
  PlotFile(const PlotFile&) = delete;
  PlotFile& operator=(const PlotFile&) = delete;
  ~PlotFile() {
    if (stream_ != nullptr) std::fclose(stream_);
  }

  // Opens `name` for reading and writing, made or emptied (as PLplot opens
  // its files); false, with errno set, when it cannot be.
  bool open(const std::string& name);
  // The open stream, from now on PLplot's to close.
  std::FILE* hand_over() { return std::exchange(stream_, nullptr); }
  // After PLplot has closed the stream: a file that could not be written
  // whole is said so in one line and removed when it is a regular file (never
  // a device, nor a link the name goes through: the name must still be the
  // very file written).
  void check_written(Records& io) const;

 private:
  // The stream's own state, freed when the stream is closed, so that a
  // stream PLplot never closes (a run that ends mid-drawing) still writes
  // through it when the process ends; the first failure is shared with the
  // PlotFile, which reads it after plend.
  struct Sink {
    int fd = -1;
    std::shared_ptr<int> failure;  // errno of the first failed write, seek or close; 0: none

    void fail(int error) {
      if (*failure == 0) *failure = error;
    }
    static ssize_t read(void* cookie, char* buffer, std::size_t size);
    static ssize_t write(void* cookie, const char* buffer, std::size_t size);
    static int seek(void* cookie, off64_t* offset, int whence);
    static int close(void* cookie);
  };

  std::string name_;
  std::FILE* stream_ = nullptr;
  std::shared_ptr<int> failure_;
  bool regular_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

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

int PlotFile::Sink::close(void* cookie) {
  std::unique_ptr<Sink> sink(static_cast<Sink*>(cookie));
  if (::close(sink->fd) == 0) return 0;
  sink->fail(errno);
  return -1;
}

bool PlotFile::open(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info {};
  auto failure = std::make_shared<int>(0);
  auto sink = std::make_unique<Sink>(Sink{fd, failure});
  std::FILE* stream = nullptr;
  if (::fstat(fd, &info) == 0) {
    stream = ::fopencookie(sink.get(), "w+", {&Sink::read, &Sink::write, &Sink::seek, &Sink::close});
  }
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
  regular_ = S_ISREG(info.st_mode);
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return true;
}

void PlotFile::check_written(Records& io) const {
  if (!failure_ || *failure_ == 0) return;
  static const Layout kCannotWrite("('Can''t write ',a,': ',a,'.')");
  io.write(kConsole, kCannotWrite, {name_, std::strerror(*failure_)});
  struct stat now {};
  if (regular_ && ::lstat(name_.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == device_ &&
      now.st_ino == inode_) {
    ::unlink(name_.c_str());
  }
}

// Asks the output file's name with PLplot's own prompt and keeps what PLplot
// made of an answer: an empty line is asked again, "-" sends the file to
// standard output (PLplot writes it there itself), any other line (blanks
// included) names the file, which is opened into `file`. A name this run
// holds open (the report file above all, which opening would empty) and a
// file that cannot be opened for writing are each said so in one line and the
// name is asked again; the end of input ends the run as at every console
// read, before any file is made. Returns the answer.
std::string ask_output_file(Records& io, PlotFile& file) {
  static const Layout kPrompt("('Enter graphics output file name: ',$)");
  static const Layout kHeldOpen("('Can''t open ',a,': this run has it open on unit ',a,'.')");
  static const Layout kCannotOpen("('Can''t open ',a,'.')");
  for (;;) {
    io.write(kConsole, kPrompt, {});
    const std::string answer = io.read_console_line();
    if (answer.empty()) continue;
    if (answer == "-") return answer;
    const std::string name = file_for_name(answer);
    if (const int unit = io.unit_holding(name); unit != 0) {
      io.write(kConsole, kHeldOpen, {name, std::to_string(unit)});
    } else if (file.open(name)) {
      return answer;
    } else {
      io.write(kConsole, kCannotOpen, {name});
    }
  }
}

}  // namespace

void draw_two_panels(Records& io, Release release, ScreenDevice& screen, std::string& plotdev,
                     const PlotStyle& style, const std::function<void()>& panels) {
  // The device and the file are settled here, through the console, so that
  // PLplot never reads the console itself.
  const std::string requested = std::exchange(plotdev, std::string(kScreenDevice));
  const std::string device = screen.device_for(io, requested);
  if (device.empty()) return;
  PlotFile file;
  const bool to_standard_output = writes_file(device) && ask_output_file(io, file) == "-";
  plsdev(device.c_str());
  if (to_standard_output) plsfnam("-");
  // Entries 0 and 15 follow the background: 15 is white on a dark background
  // and black otherwise; entry 0 then becomes the background colour itself.
  // The earlier release has no dark-background flag: 15 is always black.
  if (style.darkbg != 0 && !is_gralvo24(release)) {
    plscol0(15, 255, 255, 255);
    plscol0(0, 0, 0, 0);
  } else {
    plscol0(0, 255, 255, 255);
    plscol0(15, 0, 0, 0);
  }
  plscolbg(style.bg_red, style.bg_green, style.bg_blue);
  // The screen window waits in plend for its page to be advanced: every
  // complete record is on disk first, and checked (and before plinit, which
  // may open the window).
  io.flush_complete_records();
  if (std::FILE* stream = file.hand_over()) plsfile(stream);
  plinit();
  screen.let_go_of_display();  // PLplot holds a connection of its own now
  plssub(1, 2);
  panels();
  io.flush_complete_records();
  plend();
  file.check_written(io);
}

void PolylineBuffer::widen(std::span<const float> x, std::span<const float> y) {
  const std::size_t n = std::min(x.size(), y.size());
  x_.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  y_.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
}

void PolylineBuffer::line(std::span<const float> x, std::span<const float> y) {
  widen(x, y);
  plline(static_cast<PLINT>(x_.size()), x_.data(), y_.data());
}

void PolylineBuffer::points(std::span<const float> x, std::span<const float> y, int glyph) {
  widen(x, y);
  plpoin(static_cast<PLINT>(x_.size()), x_.data(), y_.data(), glyph);
}

std::string plot_text(std::string_view field) { return std::string(trim_blanks(field)); }

}  // namespace gralvo
