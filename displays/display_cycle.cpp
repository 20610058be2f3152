#include "displays/display_cycle.hpp"

#include <plplot.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "records/records.hpp"
#include "records/text_trim.hpp"

namespace gralvo {

static_assert(std::is_same_v<PLFLT, double>, "the polyline buffer widens to PLplot's double precision");

std::string plplot_device(std::string_view plotdev) {
  const std::string device = plot_text(plotdev);
  if (device == kScreenDevice) {
    const char* replacement = std::getenv("GRALVO_SCREEN_DEVICE");
    if (replacement && *replacement) return replacement;
  }
  return device;
}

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

// The devices PLplot offers, each with its menu text: every device, or only
// those PLplot lists as file devices.
struct DeviceList {
  std::vector<std::string> names;
  std::vector<std::string> menus;
};

DeviceList plplot_devices(bool files_only) {
  // PLplot fills arrays of the caller's; no build of it has this many drivers.
  constexpr int kRoom = 256;
  std::array<const char*, kRoom> menu{}, names{};
  const char** menu_at = menu.data();
  const char** names_at = names.data();
  int count = kRoom;
  if (files_only) {
    plgFileDevs(&menu_at, &names_at, &count);
  } else {
    plgDevs(&menu_at, &names_at, &count);
  }
  DeviceList list;
  for (int i = 0; i < std::clamp(count, 0, kRoom); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (names[at] == nullptr) continue;
    list.names.emplace_back(names[at]);
    list.menus.emplace_back(menu[at] != nullptr ? menu[at] : "");
  }
  return list;
}

// Whether PLplot opens an output file for `device`, asking its name on the
// console when none is set: the devices PLplot lists as file devices, and
// "svg" and "pdf", which PLplot lists as interactive although they write a
// file too.
bool writes_file(const std::string& device) {
  if (device == "svg" || device == "pdf") return true;
  const DeviceList files = plplot_devices(true);
  return std::find(files.names.begin(), files.names.end(), device) != files.names.end();
}

// The first of PLplot's devices whose name begins with `keyword` (PLplot takes
// a device name's beginning for the whole); empty when none does.
std::string device_named(const DeviceList& devices, const std::string& keyword) {
  if (keyword.empty()) return {};
  for (const std::string& name : devices.names) {
    if (name.compare(0, keyword.size(), keyword) == 0) return name;
  }
  return {};
}

// The device number at the start of `answer` (after blanks), 0 when there is
// none or it is out of range.
std::size_t device_number(const std::string& answer, std::size_t count) {
  const auto first = answer.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  std::size_t number = 0;
  for (auto at = first; at < answer.size() && answer[at] >= '0' && answer[at] <= '9'; ++at) {
    number = number * 10 + static_cast<std::size_t>(answer[at] - '0');
    if (number > count) return 0;
  }
  return number;
}

// The device PLplot draws on for `device`. A device PLplot does not have
// (a screen device named in the environment that this PLplot lacks, or a
// missing X11 driver) would make PLplot ask for another one on the console
// itself, where it cannot be answered safely; the program asks with PLplot's
// own menu instead: a device is chosen by the beginning of its name or by its
// number, anything else is refused and asked again, and the end of input ends
// the run as at every console read.
std::string available_device(Records& io, const std::string& device) {
  const DeviceList devices = plplot_devices(false);
  if (std::string name = device_named(devices, device); !name.empty()) return name;
  static const Layout kNotAvailable("('Requested device ',a,' not available')");
  static const Layout kHeading("(/'Plotting Options:')");
  static const Layout kRow("(' <',i2,'> ',a,' ',a)");
  static const Layout kPrompt("(/'Enter device number or keyword: ',$)");
  static const Layout kInvalid("(/'Invalid device: ',a)");
  io.write(kConsole, kNotAvailable, {device});
  for (;;) {
    io.write(kConsole, kHeading, {});
    for (std::size_t i = 0; i < devices.names.size(); ++i) {
      std::string name = devices.names[i];
      if (name.size() < 10) name.resize(10, ' ');
      io.write(kConsole, kRow, {static_cast<int>(i + 1), name, devices.menus[i]});
    }
    io.write(kConsole, kPrompt, {});
    const std::string answer = io.read_console_line();
    if (std::string name = device_named(devices, answer); !name.empty()) return name;
    if (const std::size_t number = device_number(answer, devices.names.size()); number > 0) {
      return devices.names[number - 1];
    }
    io.write(kConsole, kInvalid, {answer});
  }
}

// The file PLplot opens for the name `answer`: without its first "%n" (the
// place of a family member's number; this program draws no families).
std::string file_for_name(std::string answer) {
  const auto at = answer.find("%n");
  if (at != std::string::npos) answer.erase(at, 2);
  return answer;
}

// Asks the output file's name with PLplot's own prompt and keeps what PLplot
// made of an answer: an empty line is asked again, "-" sends the file to
// standard output, any other line (blanks included) names the file. A file
// that cannot be opened for writing is said so in one line and the name is
// asked again; the end of input ends the run as at every console read,
// before any file is made.
std::string ask_output_file(Records& io) {
  static const Layout kPrompt("('Enter graphics output file name: ',$)");
  static const Layout kCannotOpen("('Can''t open ',a,'.')");
  for (;;) {
    io.write(kConsole, kPrompt, {});
    const std::string answer = io.read_console_line();
    if (answer.empty()) continue;
    if (answer == "-") return answer;
    const std::string file = file_for_name(answer);
    // Opened as PLplot opens it, which makes or empties it as PLplot would.
    if (std::FILE* f = std::fopen(file.c_str(), "wb+")) {
      std::fclose(f);
      return answer;
    }
    io.write(kConsole, kCannotOpen, {file});
  }
}

}  // namespace

void draw_two_panels(Records& io, Release release, std::string& plotdev, const PlotStyle& style,
                     const std::function<void()>& panels) {
  // The device and the file's name are settled here, through the console, so
  // that PLplot never reads the console itself.
  const std::string device = available_device(io, plplot_device(plotdev));
  const std::string file = writes_file(device) ? ask_output_file(io) : std::string();
  plsdev(device.c_str());
  if (!file.empty()) plsfnam(file.c_str());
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
  // complete record is on disk first (and before plinit, which may open the
  // window).
  flush_before_outside_wait();
  plinit();
  plssub(1, 2);
  panels();
  flush_before_outside_wait();
  plend();
  plotdev = std::string(kScreenDevice);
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
