#include "displays/display_cycle.hpp"

#include <plplot.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <vector>

#include "displays/plot_file.hpp"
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

void draw_two_panels(Records& io, Release release, ScreenDevice& screen, std::string& plotdev,
                     const PlotStyle& style, const std::function<void()>& panels) {
  // The device and the file are settled here, through the console, so that
  // PLplot never reads the console itself.
  const std::string requested = std::exchange(plotdev, std::string(kScreenDevice));
  const std::string device = screen.device_for(io, requested);
  if (device.empty()) return;
  PlotFile file;
  if (writes_file(device)) ask_output_file(io, file);
  plsdev(device.c_str());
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
