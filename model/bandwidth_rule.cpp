#include "model/bandwidth_rule.hpp"

#include <cmath>
#include <limits>

namespace gralvo {

int bandwidth_from_rule(int jdt, int length) {
  if (jdt == 0) return -1;
  if (jdt > 0) return jdt;
  const float nearest = std::round(percent_bandwidth(jdt, static_cast<float>(length)));  // halves away from zero
  // A rule so large that the bandwidth leaves the integer range asks for the
  // widest bandwidth there is.
  if (nearest >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(nearest);
}

float percent_bandwidth(int jdt, float length) { return (-static_cast<float>(jdt) / 100.0f) * length; }

}  // namespace gralvo
