// A real value rounded to the nearest integer, halves away from zero (2.5
// gives 3, -2.5 gives -3), for an int that is shown or counted with. The two
// forms differ in what a value without an exact answer gives: NaN, or a value
// past the range they hold.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

namespace gralvo {

// Held at the ends of the int range: a value past them gives INT_MAX or
// INT_MIN, and NaN gives INT_MAX. A bandwidth past the range is the widest
// there is, and a label's narrow integer field shows asterisks for a NaN as for
// any value too wide.
inline int nearest_int(float v) {
  if (std::isnan(v)) return INT_MAX;
  const double r = std::round(static_cast<double>(v));
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// The largest float below 2^31: the end that nearest_int_held holds a value at.
inline constexpr float kHeldIntEnd = 2147483520.0f;

// Held within -kHeldIntEnd .. kHeldIntEnd, a little inside the int range, and
// NaN gives 0: for a year, an offset that places a window over a run of
// points, or an entry of a saved decade file. An offset that is no number
// moves the window by nothing, and the window's first point (an offset plus
// one) cannot overflow; a held entry is still too wide for its field.
inline int nearest_int_held(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kHeldIntEnd, kHeldIntEnd)));
}

}  // namespace gralvo
