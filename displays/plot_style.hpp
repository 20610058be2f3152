// Plot appearance of a display and the conventions every display shares.
//
// A display keeps its appearance in a PlotStyle; `plotstyle` is the one routine
// that changes it: given an appearance option from a display's menu
// (PlotOption::background_colour to PlotOption::z_min) it asks for that one
// setting and stores the answer, given PlotOption::reset it resets the
// settings to the defaults of the caller's kind of plot. It draws nothing.
//
// The per-class arrays are numbered from 1 in the dialogue: element i-1 holds
// the entry of class (or line) i.
#pragma once

#include <array>
#include <span>

#include "model/age_class_table.hpp"
#include "model/modes.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

struct PlotStyle {
  int bg_red = 0, bg_green = 0, bg_blue = 0;
  int darkbg = 1;  // 1: black background, colour 15 white; 0: colour 15 black
  int frame_colour = 15;
  int text_colour = 15;
  ClassEntries line_colour{};
  ClassEntries symbol_colour{};
  ClassEntries line_style{};
  ClassEntries symbol_code{};
  float x_major = 0.0f;
  int x_minor = 0;
  float y_major = 0.0f;
  int y_minor = 0;
  float z_major = 0.0f;
  int z_minor = 0;
  float x_min = 0.0f, x_max = 0.0f;
  float y_min = 0.0f, y_max = 0.0f;
  float z_min = 0.0f, z_max = 0.0f;
};

// The option codes of the PLOT menus, named for their menu lines. The user
// types the number; a number no menu line shows converts as well and falls to
// the menu's unknown-option branch. Not every menu shows every option.
enum class PlotOption : int {
  replot = 0,
  background_colour = 1,
  frame_colour = 2,
  line_colour = 3,
  text_colour = 4,
  symbol_colour = 5,  // "RCS fit color" in the aligned-series menu while the curve is fitted
  line_style = 6,
  symbol_type = 7,
  x_major_ticks = 8,
  x_minor_ticks = 9,
  y_major_ticks = 10,
  y_minor_ticks = 11,
  z_major_ticks = 12,
  z_minor_ticks = 13,
  x_max = 14,
  x_min = 15,
  y_max = 16,
  y_min = 17,
  z_max = 18,
  z_min = 19,
  altitude = 20,  // of the 3-D view
  azimuth = 21,   // of the 3-D view
  view_3d = 33,   // turns the 3-D view on or off
  normalize = 44,
  view_curve_fit = 55,
  save_data = 66,
  save_plot_bw = 77,
  save_plot_colour = 88,
  reset = 99,  // "RESET options"
};

// The options plotstyle asks about: background colour to Min. Z.
constexpr bool is_appearance(PlotOption option) {
  return option >= PlotOption::background_colour && option <= PlotOption::z_min;
}

// The lines of the PLOT APPEARANCE MENU both age-class displays open their
// menu with: its heading and the options from REPLOT [0] to Min. Y [17] (each
// display writes the rest of its menu itself).
std::span<const Layout> appearance_menu_head();

// Changes one setting of `style` through the console dialogue (the appearance
// options) or resets it to the defaults of `plotmode` (PlotOption::reset); any
// other option does nothing.
// plotmode: kByCambialAge, kByCalendarYear, kAgeClassClouds or kSingleClass.
// nclass, start and stop serve the class lists of kAgeClassClouds only (the
// aligned-series plots have no classes and leave them out): start[c-1] and
// stop[c-1] are the ages of class c, and when nclass is odd the list also
// shows the entry after the last class, so the arrays must hold nclass+1
// entries then (the class table's hold kClassEntries). The lists and the
// defaults cover at most kMaxAgeClasses classes.
void plotstyle(Records& io, Release release, PlotOption option, PlotStyle& style, int plotmode, int nclass = 0,
               const int* start = nullptr, const int* stop = nullptr);

}  // namespace gralvo
