// Plot appearance of a display and the conventions every display shares.
//
// A display keeps its appearance in a PlotStyle; `plotstyle` is the one routine
// that changes it: given an appearance code from a display's menu (1 to 19) it
// asks for that one setting and stores the answer, given 99 it resets the
// settings to the defaults of the caller's kind of plot. It draws nothing.
//
// The per-class arrays are numbered from 1 in the dialogue: element i-1 holds
// the entry of class (or line) i.
#pragma once

#include <array>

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

// The class capacity every display hands to plotstyle.
inline constexpr int kStyleClassCapacity = kMaxAgeClasses;

// Changes one setting of `style` through the console dialogue (codes 1-19) or
// resets it to the defaults of `plotmode` (99); any other code does nothing.
// plotmode: kByCambialAge, kByCalendarYear, kAgeClassClouds or kSingleClass.
// nclass, start and stop serve the class lists of kAgeClassClouds only:
// start[c-1] and stop[c-1] are the ages of class c, and when nclass is odd the
// list also shows the entry after the last class, so the arrays must hold
// nclass+1 entries then (the class table's hold kClassEntries).
void plotstyle(Records& io, Release release, int code, PlotStyle& style, int plotmode,
               int class_capacity, int nclass, const int* start, const int* stop);

}  // namespace gralvo
