// The PLplot device of each drawing, and the screen device of a run.
//
// Devices: "xwin" (the X11 screen window), "ps" (monochrome PostScript file),
// "psc" (colour PostScript file). The environment variable
// GRALVO_SCREEN_DEVICE, when set and not empty, names the PLplot device used
// in place of "xwin" for the screen (for example "null" for runs without a
// display); the PostScript devices are never replaced. A device is named by
// the beginning of its name, as PLplot takes it.
//
// PLplot never asks for a device here: a device it does not have, or the X11
// window while the X display cannot be opened, is asked for on the console
// with PLplot's own device menu, and the device answered for the screen
// stands for every later screen drawing of the run.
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

// Whether PLplot writes `device`'s drawing into a file whose name it would
// ask on the console when none is set.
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
  // PLplot lacks, or "xwin" while the X display cannot be opened, is asked for
  // on the console (the end of input ends the run). Empty when PLplot offers
  // no device at all, which is said in one line.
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
