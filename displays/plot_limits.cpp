#include "displays/plot_limits.hpp"

#include <cmath>

namespace gralvo {

bool altitude_accepted(float altitude) { return altitude >= 0.0f && altitude <= 90.0f; }

namespace {

// The major tick spacing PLplot chooses for an axis of the given length:
// from the fractional part of the length's decimal logarithm, 2, 1 or 5
// times a power of 10 (the thresholds are log10 6, log10 3 and log10 1.5 as
// PLplot writes them).
double chosen_spacing(double length) {
  double fraction = std::log10(length);
  double power = std::floor(fraction);
  fraction -= power;
  double factor = 2.0;
  if (fraction > 0.7781512503) {
    factor = 2.0;
  } else if (fraction > 0.4771212549) {
    factor = 1.0;
  } else if (fraction > 0.1760912591) {
    factor = 5.0;
    power -= 1.0;
  } else {
    factor = 2.0;
    power -= 1.0;
  }
  return factor * std::pow(10.0, power);
}

}  // namespace

bool tick_spacing_accepted(float spacing, float end1, float end2) {
  if (spacing == 0.0f) return true;
  double low = end1;
  double high = end2;
  if (low == high) {
    low -= 1.0;
    high += 1.0;
  }
  const double margin = (high - low) * 1.0e-5;
  low -= margin;
  high += margin;
  const double length = std::fabs(high - low);
  return std::fabs(static_cast<double>(spacing)) >= 1.0e-4 * chosen_spacing(length);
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
