#include "displays/plot_limits.hpp"

#include <algorithm>
#include <cmath>

namespace gralvo {

bool altitude_accepted(float altitude) { return altitude >= 0.0f && altitude <= 90.0f; }

namespace {

// The window PLplot draws an axis over, in its double precision: a window of
// no width one unit longer at each end, then every window 1/100000 of its
// width longer at each end.
struct Window {
  double low = 0.0, high = 0.0;
  double length() const { return high - low; }
};

Window plplot_window(float end1, float end2) {
  Window w{std::min<double>(end1, end2), std::max<double>(end1, end2)};
  if (w.low == w.high) {
    w.low -= 1.0;
    w.high += 1.0;
  }
  const double margin = w.length() * 1.0e-5;
  w.low -= margin;
  w.high += margin;
  return w;
}

// The major tick spacing and minor count PLplot chooses for an axis of the
// given length: from the fractional part of the length's decimal logarithm,
// 2, 1 or 5 times a power of 10 (the thresholds are log10 6, log10 3 and
// log10 1.5 as PLplot writes them), with 4, 5, 5 or 4 minor intervals.
struct Ticks {
  double spacing = 0.0;
  int minor = 0;
};

Ticks chosen_ticks(double length) {
  double fraction = std::log10(length);
  double power = std::floor(fraction);
  fraction -= power;
  double factor = 2.0;
  int minor = 4;
  if (fraction > 0.7781512503) {
    factor = 2.0;
  } else if (fraction > 0.4771212549) {
    factor = 1.0;
    minor = 5;
  } else if (fraction > 0.1760912591) {
    factor = 5.0;
    minor = 5;
    power -= 1.0;
  } else {
    power -= 1.0;
  }
  return {factor * std::pow(10.0, power), minor};
}

}  // namespace

bool tick_spacing_accepted(float spacing, float end1, float end2) {
  if (spacing == 0.0f) return true;
  const Window w = plplot_window(end1, end2);
  return std::fabs(static_cast<double>(spacing)) >= 1.0e-4 * chosen_ticks(w.length()).spacing;
}

float drawable_spacing(float spacing, float end1, float end2) {
  return tick_spacing_accepted(spacing, end1, end2) ? spacing : 0.0f;
}

bool tick_count_accepted(float spacing, int minor, float end1, float end2) {
  const Window w = plplot_window(end1, end2);
  const Ticks chosen = chosen_ticks(w.length());
  const double major = spacing == 0.0f ? chosen.spacing : std::fabs(static_cast<double>(spacing));
  const double per_major = minor == 0 ? chosen.minor : std::fabs(static_cast<double>(minor));
  // PLplot starts at the multiple of the spacing at or below the low end and
  // steps one interval at a time until a major tick lies beyond the high end.
  const double intervals = std::floor(w.high / major) - std::floor(w.low / major) + 1.0;
  return intervals * std::max(per_major, 1.0) <= kMaxAxisTicks;
}

void widen_flat_range(float& low, float& high) {
  if (low != high) return;
  low -= 1.0f;
  high += 1.0f;
  // Values too large for one unit to show in single precision move by the
  // smallest step that does.
  if (low == high) {
    low = std::nextafter(low, -HUGE_VALF);
    high = std::nextafter(high, HUGE_VALF);
  }
}

}  // namespace gralvo
