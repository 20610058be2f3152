// The drawing cycle every display runs for each drawing, and the PLplot
// helpers the displays share.
//
// A drawing selects the display's device, sets colour-map entries 0 and 15
// and the background from the PlotStyle, starts the plot stream, splits the
// page into two panels (one above the other), lets the display draw them,
// ends the stream and puts the device back to the screen.
//
// Devices: "xwin" (the X11 screen window), "ps" (monochrome PostScript file),
// "psc" (colour PostScript file). For a device that writes a file the
// program asks "Enter graphics output file name: " on the console itself,
// asks again while the file cannot be opened, and hands the name to PLplot
// (plsfnam), so that PLplot never reads the console.
//
// The environment variable GRALVO_SCREEN_DEVICE, when set and not empty,
// names the PLplot device used in place of "xwin" for the screen (for example
// "null" for runs without a display); the PostScript devices are never
// replaced. A device is named by the beginning of its name, as PLplot takes
// it; one that PLplot does not have is asked for on the console with PLplot's
// own device menu, again until a device is named.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "displays/plot_style.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

inline constexpr std::string_view kScreenDevice = "xwin";
inline constexpr std::string_view kMonochromePostScript = "ps";
inline constexpr std::string_view kColourPostScript = "psc";

// The PLplot device that serves a display's device keyword.
std::string plplot_device(std::string_view plotdev);

// One drawing: the output file's name for a file device, plsdev, colour
// set-up, plinit, plssub(1, 2), `panels`, plend; then `plotdev` is the screen
// device again. `panels` advances to each panel itself (pladv(0)). Every
// stream is flushed before plinit and before plend so that the files hold
// every complete record while the screen waits.
void draw_two_panels(Records& io, Release release, std::string& plotdev, const PlotStyle& style,
                     const std::function<void()>& panels);

// The top panel's frame, shared by every display: its viewport, the window of
// the style's x and y ranges, the axes box (options x_opt and y_opt, the
// style's tick pairs) in the frame colour, and the labels in the text colour.
void frame_top_panel(const PlotStyle& style, const char* x_opt, const char* y_opt, const char* x_label,
                     const char* y_label, const char* title);

// PLplot works in double precision here: a polyline of single-precision
// coordinates is widened into a reusable buffer before it is drawn.
class PolylineBuffer {
 public:
  void line(std::span<const float> x, std::span<const float> y);
  void points(std::span<const float> x, std::span<const float> y, int glyph);

 private:
  void widen(std::span<const float> x, std::span<const float> y);
  std::vector<double> x_, y_;
};

// A text as PLplot draws it: trailing blanks of a fixed-length field removed.
std::string plot_text(std::string_view field);

}  // namespace gralvo
