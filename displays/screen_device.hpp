// The PLplot device of each drawing, and the screen device of a run.
//
// Devices: "xwin" (the X11 screen window), "ps" (monochrome PostScript file),
// "psc" (colour PostScript file). The environment variable
// GRALVO_SCREEN_DEVICE, when set and not empty, names the PLplot device used
// in place of "xwin" for the screen (for example "null" for runs without a
// display); the PostScript devices are never replaced. A device is named by
// the beginning of its name, as PLplot takes it.
//
// Only the devices the program drives to the end with its own checks are
// taken: the X11 window (on a display that opens), PLplot's null device, and
// the file devices "ps", "psc" and "svg", whose file the program opens, hands
// to PLplot and checks. PLplot's other devices are neither offered nor taken,
// from the environment or on the console: a device PLplot lacks and one this
// program does not take are one and the same to it.
//
// PLplot never asks for a device here: a device it does not have, or the X11
// window while the X display cannot be opened, is asked for on the console
// with PLplot's own device menu (the devices taken, numbered as listed), and
// the device answered for the screen stands for every later screen drawing of
// the run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "records/records.hpp"

namespace gralvo {

inline constexpr std::string_view kScreenDevice = "xwin";
inline constexpr std::string_view kMonochromePostScript = "ps";
inline constexpr std::string_view kColourPostScript = "psc";

// The PLplot device that serves a display's device keyword.
std::string plplot_device(std::string_view plotdev);

// Whether `device` (a device the program takes) draws into a file, whose
// name the program asks and which it opens and checks itself.
bool writes_file(const std::string& device);

// The screen device of one run: owned by the main program and shared by every
// display, so that a device answered on the console for the screen is asked
// once per run.
class ScreenDevice {
 public:
  ScreenDevice();
  ~ScreenDevice();
  ScreenDevice(const ScreenDevice&) = delete;
  ScreenDevice& operator=(const ScreenDevice&) = delete;

  // The PLplot device that draws the display's device keyword `plotdev`:
  // the screen's device (the one answered earlier in the run, or "xwin" or its
  // replacement from the environment), or the PostScript device. A device
  // PLplot lacks or the program does not take, or "xwin" while the X display
  // cannot be opened, is asked for on the console (the end of input ends the
  // run). Empty when the drawing cannot be made, which is said in one line:
  // too few file descriptors are free for PLplot to read its driver table and
  // start a device, or PLplot offers no device at all.
  //
  // When the device is "xwin" the connection that checked the display stays
  // open until let_go_of_display(), so that an X server which resets when its
  // last client leaves is not left without one before PLplot connects.
  std::string device_for(Records& io, std::string_view plotdev);
  void let_go_of_display();

 private:
  // The X display is opened to see whether it can be (the connection is
  // kept); when it cannot, the reason is said in one line.
  bool display_opens(Records& io);

  std::string answered_;  // the screen device answered on the console; empty until one is
  struct DisplayConnection;
  std::unique_ptr<DisplayConnection> checked_;
};

}  // namespace gralvo
