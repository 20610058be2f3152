// The values of the program's two mode numbers. Both stay plain integers
// where they are kept: `ivar` is typed at the Data Transformation Menu and
// handed to every display, `plotmode` is the main menu's option that chose
// the display (or the display's own kind). These constants name their values.
#pragma once

namespace gralvo {

// ivar: what the stored series hold.
inline constexpr int kRawWidths = 1;        // the ring widths as read
inline constexpr int kSplineValues = 2;     // each series' smoothing spline, fitted while loading
inline constexpr int kRcsIndices = 3;       // the widths over the regional growth curve at their cambial age
inline constexpr int kWidthsWithCurve = 4;  // the raw widths with the regional growth curve drawn over them;
                                            // only while that curve is being fitted, always by cambial age

// plotmode: which kind of plot a display draws.
inline constexpr int kByCambialAge = 1;     // every series against cambial age
inline constexpr int kByCalendarYear = 2;   // every series against calendar year
inline constexpr int kAgeClassClouds = 3;   // the age-class dot clouds
inline constexpr int kSingleClass = 4;      // one age class

}  // namespace gralvo
