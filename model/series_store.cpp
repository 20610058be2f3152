/*
 * Gives a series record's fields by number and turns a real value into a stored integer entry in
 * the series' units.
 */
#include "model/series_store.hpp"

#include <cmath>

namespace gralvo {

std::int32_t SeriesRecord::field(int number) const {
  switch (number) {
    case 1: return first_index;
    case 2: return last_index;
    case 3: return ring_count;
    case 4: return first_year;
    case 5: return pith_offset;
    case 6: return unit_divisor;
    case 7: return last_year;
    case 8: return first_age;
    case 9: return last_age;
    // Any number outside 1..9 gives 0.
    default: return 0;
  }
}

std::int64_t encode_value(float value, std::int32_t unit_divisor) {
  const float product = value * static_cast<float>(unit_divisor);
  if (std::isnan(product)) return std::numeric_limits<std::int64_t>::min();
  // The 9.2e18 bounds sit just under the 64-bit limit, so the cast below cannot overflow. NaN and
  // saturated products fall outside holds(). For example, 3.5 with divisor 1000 gives 3500.
  if (product >= 9.2e18f) return std::numeric_limits<std::int64_t>::max();
  if (product <= -9.2e18f) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(product);  // truncation toward zero
}

}  // namespace gralvo
