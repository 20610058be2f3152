// The drawing cycle every display runs for each drawing, and the PLplot
// helpers the displays share.
//
// A drawing selects the display's device (screen_device.hpp), sets
// colour-map entries 0 and 15 and the background from the PlotStyle, starts
// the plot stream, splits the page into two panels (one above the other),
// lets the display draw them, ends the stream and puts the device back to the
// screen.
//
// For a device that writes a file the program asks the file's name on the
// console itself, so that PLplot never reads the console, and hands PLplot
// the file it opened (plot_file.hpp): never standard output.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "displays/plot_style.hpp"
#include "displays/screen_device.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// One drawing: the device from `screen` for the display's device keyword
// `plotdev`, the output file for a file device, plsdev, colour set-up,
// plinit, plssub(1, 2), `panels`, plend; then `plotdev` is the screen device
// again. `panels` advances to each panel itself (pladv(0)). When PLplot
// offers no device at all nothing is drawn (the device question says so).
// The run's files are flushed, and their writes checked, before plinit and
// before plend, so that they hold every complete record while the screen
// waits.
void draw_two_panels(Records& io, Release release, ScreenDevice& screen, std::string& plotdev,
                     const PlotStyle& style, const std::function<void()>& panels);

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
