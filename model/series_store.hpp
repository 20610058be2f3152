// The series store: every loaded series, values back to back in the value
// store (i2data) and one record of nine integers per series (i4data). Owned by
// the main program for the whole run and handed down by reference.
//
// Indexing follows the program's own numbering: series k = 1..kMaxSeries,
// value positions 1..kMaxStoredValues.
#pragma once

#include <cstdint>
#include <limits>

#include "model/release.hpp"
#include "records/zero_block.hpp"

namespace gralvo {

// The fixed capacities of a run: the series of a file, the rings of one
// series (also the calendar years and cambial ages 1..kMaxRings that the
// depth tables count, and the length of every one-series work array), and
// the values of all series together in the value store.
inline constexpr int kMaxSeries = 22000;
inline constexpr int kMaxRings = 2100;
inline constexpr int kMaxStoredValues = 4620000;

// The decade layout of a ring-width file closes every series with an end mark
// that also names the unit of its values: kHundredthsEndMark after values in
// hundredths of a millimetre, kThousandthsEndMark after thousandths. A stored
// series keeps the matching divisor as its unit_divisor.
inline constexpr int kHundredthsEndMark = 999;
inline constexpr int kThousandthsEndMark = -9999;
inline constexpr int kHundredthsDivisor = 100;
inline constexpr int kThousandthsDivisor = 1000;

// The divisor a series closed by `mark` is read with (any mark other than
// kHundredthsEndMark counts as thousandths).
constexpr int end_mark_divisor(int mark) {
  return mark == kHundredthsEndMark ? kHundredthsDivisor : kThousandthsDivisor;
}

struct SeriesRecord {
  std::int32_t first_index = 0;
  std::int32_t last_index = 0;
  std::int32_t ring_count = 0;
  std::int32_t first_year = 0;
  std::int32_t pith_offset = 0;
  std::int32_t unit_divisor = 0;
  std::int32_t last_year = 0;
  std::int32_t first_age = 0;
  std::int32_t last_age = 0;

  // Field by its number 1..9, in the order above. The displays and writers
  // pick the x origin of a series by field number (their save mode): the
  // first calendar year or the first cambial age, each with its last.
  static constexpr int kFirstYearField = 4;
  static constexpr int kLastYearField = 7;
  static constexpr int kFirstAgeField = 8;
  static constexpr int kLastAgeField = 9;
  std::int32_t field(int number) const;
};

class SeriesStore {
 public:
  explicit SeriesStore(Release release)
      : narrow_(is_gralvo24(release)), records_(kMaxSeries + 1), values_(kMaxStoredValues + 1) {}

  SeriesRecord& record(int k) { return records_[k]; }
  const SeriesRecord& record(int k) const { return records_[k]; }

  // The stored entry at position pos (in the file's units).
  std::int32_t entry(int pos) const { return values_[pos]; }
  // The range of entries this release's value store holds (16-bit in the
  // earlier release).
  std::int64_t lowest() const { return narrow_ ? -32768 : std::numeric_limits<std::int32_t>::min(); }
  std::int64_t highest() const { return narrow_ ? 32767 : std::numeric_limits<std::int32_t>::max(); }
  bool holds(std::int64_t v) const { return v >= lowest() && v <= highest(); }
  // Stores an entry; the caller has checked holds().
  void set_entry(int pos, std::int32_t v) { values_[pos] = v; }

  // The value of the ring at position pos of series k, in millimetres (or the
  // index): the entry over the series' unit_divisor, in single precision.
  float value(int k, int pos) const {
    return static_cast<float>(values_[pos]) / static_cast<float>(records_[k].unit_divisor);
  }

 private:
  bool narrow_;
  ZeroBlock<SeriesRecord> records_;
  ZeroBlock<std::int32_t> values_;
};

// A value times unit_divisor, the product formed in single precision and
// truncated toward zero (how spline values and indices are stored). Values
// beyond the 64-bit range saturate so that holds() rejects them.
std::int64_t encode_value(float value, std::int32_t unit_divisor);

}  // namespace gralvo
