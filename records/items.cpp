// Reals converted for integer fields.
#include "records/items.hpp"

#include <cmath>

namespace gralvo {

Out int_item(double v) {
  const double t = std::trunc(v);
  // The bounds are the 32-bit range; NaN fails both comparisons and stays a double item.
  if (t >= -2147483648.0 && t <= 2147483647.0) return Out(static_cast<int>(t));
  return Out(v);
}

Out nint_item(double v) {
  const double r = std::round(v);
  if (r >= -2147483648.0 && r <= 2147483647.0) return Out(static_cast<int>(r));
  return Out(v);
}

}  // namespace gralvo
