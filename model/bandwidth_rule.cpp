#include "model/bandwidth_rule.hpp"

#include "records/rounding.hpp"

namespace gralvo {

namespace {

// (-jdt/100)*length in single precision, the part both forms share. The rule
// is negated as a real number, so the most negative jdt gives the same
// bandwidth as the one above it.
float percent_bandwidth(int jdt, float length) { return (-static_cast<float>(jdt) / 100.0f) * length; }

}  // namespace

int spline_menu_bandwidth(int jdt, int length) {
  if (jdt == 0) return -1;
  if (jdt > 0) return jdt;
  return nearest_int(percent_bandwidth(jdt, static_cast<float>(length)));
}

float class_cloud_bandwidth(int jdt, float year_span) {
  if (jdt == 0) return 0.0f;
  if (jdt > 0) return static_cast<float>(jdt);
  return percent_bandwidth(jdt, year_span);
}

}  // namespace gralvo
