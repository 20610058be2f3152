#include "displays/display_cycle.hpp"

#include <plplot.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "records/records.hpp"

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

void draw_two_panels(Release release, std::string& plotdev, const PlotStyle& style,
                     const std::function<void()>& panels) {
  plsdev(plplot_device(plotdev).c_str());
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
  // PLplot may wait here for a file name, and the screen window waits in
  // plend for its page to be advanced: every complete record is on disk first.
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

std::string plot_text(std::string_view field) {
  const auto end = field.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1));
}

}  // namespace gralvo
