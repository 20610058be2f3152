#include "displays/screen_device.hpp"

#include <fcntl.h>
#include <plplot.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "records/text_trim.hpp"

// Xlib last: its macros (Bool, Status, None ...) would clash with names above.
#include <X11/Xlib.h>

namespace gralvo {

std::string plplot_device(std::string_view plotdev) {
  const std::string device(trim_blanks(plotdev));
  if (device == kScreenDevice) {
    const char* replacement = std::getenv("GRALVO_SCREEN_DEVICE");
    if (replacement && *replacement) return replacement;
  }
  return device;
}

namespace {

// The devices this program takes, and whether each draws into a file. Each
// is driven to its end with the program's own checks: the X11 window only on
// a display that opens, the file devices only into a file the program opened
// and checks (a plot is never written to standard output, which PLplot would
// write unchecked, and the PostScript devices rewind to complete their
// header). PLplot's other devices can end the run inside PLplot: "mem" needs a
// memory area set up first, "pdf" repeats its write error until the stack
// overflows, "xfig" aborts when its file cannot be written or sought.
struct TakenDevice {
  std::string_view name;
  bool writes_file;
};
constexpr std::array<TakenDevice, 5> kTakenDevices{{
    {kScreenDevice, false},
    {kMonochromePostScript, true},
    {kColourPostScript, true},
    {"svg", true},
    {"null", false},
}};

const TakenDevice* taken_device(std::string_view name) {
  const auto found = std::find_if(kTakenDevices.begin(), kTakenDevices.end(),
                                  [name](const TakenDevice& device) { return device.name == name; });
  return found != kTakenDevices.end() ? &*found : nullptr;
}

// PLplot's driver scan holds three files open at once: a temporary file it
// writes the driver table into, the drivers' folder, and one driver's
// description in it (with fewer, it goes on over freed memory). Starting a
// device takes no more: the X11 window holds the connection that checked the
// display, PLplot's own connection and one file it reads; a file device holds
// the program's file and one file PLplot reads.
constexpr int kDescriptorsToDraw = 3;

// Whether `count` more files can be open at once: as many descriptors are
// taken (each on the root folder, which needs no access) and given back.
bool descriptors_free(int count) {
  std::vector<int> taken;
  while (static_cast<int>(taken.size()) < count) {
    const int fd = ::open("/", O_PATH | O_CLOEXEC);
    if (fd < 0) break;
    taken.push_back(fd);
  }
  const bool enough = static_cast<int>(taken.size()) == count;
  for (const int fd : taken) ::close(fd);
  return enough;
}

// The devices PLplot offers that this program takes, in PLplot's order, each
// with its menu text.
struct DeviceList {
  std::vector<std::string> names;
  std::vector<std::string> menus;
};

DeviceList plplot_devices() {
  // PLplot fills arrays of the caller's; no build of it has this many drivers.
  constexpr int kRoom = 256;
  std::array<const char*, kRoom> menu{}, names{};
  const char** menu_at = menu.data();
  const char** names_at = names.data();
  int count = kRoom;
  plgDevs(&menu_at, &names_at, &count);
  DeviceList list;
  for (int i = 0; i < std::clamp(count, 0, kRoom); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (names[at] == nullptr || taken_device(names[at]) == nullptr) continue;
    list.names.emplace_back(names[at]);
    list.menus.emplace_back(menu[at] != nullptr ? menu[at] : "");
  }
  return list;
}

// The first of the devices whose name begins with `keyword` (PLplot takes a
// device name's beginning for the whole); empty when none does.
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

}  // namespace

bool writes_file(const std::string& device) {
  const TakenDevice* taken = taken_device(device);
  return taken != nullptr && taken->writes_file;
}

// An open connection to the X display, closed with its owner.
struct ScreenDevice::DisplayConnection {
  explicit DisplayConnection(Display* open) : display(open) {}
  ~DisplayConnection() { XCloseDisplay(display); }
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;
  Display* display;
};

ScreenDevice::ScreenDevice() = default;
ScreenDevice::~ScreenDevice() = default;

void ScreenDevice::let_go_of_display() { checked_.reset(); }

bool ScreenDevice::display_opens(Records& io) {
  // PLplot's X11 driver turns Xlib's thread support on when it starts, which
  // Xlib takes only before any other call of it: turned on here first, it
  // holds for this connection too.
  XInitThreads();
  if (Display* display = XOpenDisplay(nullptr)) {
    checked_ = std::make_unique<DisplayConnection>(display);
    return true;
  }
  static const Layout kCannotOpen("('Can''t open display ',a,'.')");
  static const Layout kNotSet("('Can''t open display (DISPLAY is not set).')");
  const char* name = std::getenv("DISPLAY");
  if (name && *name) {
    io.write(kConsole, kCannotOpen, {name});
  } else {
    io.write(kConsole, kNotSet, {});
  }
  return false;
}

namespace {

// PLplot's device menu of the devices taken, numbered as listed, and its
// question, until the answer names one of them (by the beginning of its name
// or by its number) that `usable` takes; anything else is refused and asked
// again, and the end of input ends the run as at every console read.
template <class Usable>
std::string ask_device(Records& io, const DeviceList& devices, Usable usable) {
  static const Layout kHeading("(/'Plotting Options:')");
  static const Layout kRow("(' <',i2,'> ',a,' ',a)");
  static const Layout kPrompt("(/'Enter device number or keyword: ',$)");
  static const Layout kInvalid("(/'Invalid device: ',a)");
  for (;;) {
    io.write(kConsole, kHeading, {});
    for (std::size_t i = 0; i < devices.names.size(); ++i) {
      std::string name = devices.names[i];
      if (name.size() < 10) name.resize(10, ' ');
      io.write(kConsole, kRow, {static_cast<int>(i + 1), name, devices.menus[i]});
    }
    io.write(kConsole, kPrompt, {});
    const std::string answer = io.read_console_line();
    std::string name = device_named(devices, answer);
    if (name.empty()) {
      if (const std::size_t number = device_number(answer, devices.names.size()); number > 0) {
        name = devices.names[number - 1];
      }
    }
    if (name.empty()) {
      io.write(kConsole, kInvalid, {answer});
    } else if (usable(name)) {
      return name;
    }
  }
}

}  // namespace

std::string ScreenDevice::device_for(Records& io, std::string_view plotdev) {
  static const Layout kTooFewFiles(
      "('Too few file descriptors are free for the plot device: the plot is not drawn.')");
  static const Layout kNoDevice("('No plot device is available: the plot is not drawn.')");
  static const Layout kNotAvailable("('Requested device ',a,' not available')");
  checked_.reset();
  // PLplot reads its driver table again for every drawing; without the files
  // it needs for that it would read freed memory.
  if (!descriptors_free(kDescriptorsToDraw)) {
    io.write(kConsole, kTooFewFiles, {});
    return {};
  }
  // Without its driver table PLplot has no device at all: no answer could
  // name one.
  const DeviceList devices = plplot_devices();
  if (devices.names.empty()) {
    io.write(kConsole, kNoDevice, {});
    return {};
  }
  const bool screen = trim_blanks(plotdev) == kScreenDevice;
  const std::string wanted = screen && !answered_.empty() ? answered_ : plplot_device(plotdev);
  // The X11 window is drawn only on a display that opens; PLplot would end
  // the run on one that does not.
  const auto usable = [&](const std::string& name) { return name != kScreenDevice || display_opens(io); };
  if (std::string name = device_named(devices, wanted); !name.empty()) {
    if (usable(name)) return name;
  } else {
    io.write(kConsole, kNotAvailable, {wanted});
  }
  std::string name = ask_device(io, devices, usable);
  if (screen) answered_ = name;
  return name;
}

}  // namespace gralvo
