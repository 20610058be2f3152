// A load made by hand: series stored back to back in the value store with
// their records and the sample depths filled in as the raw reader leaves them.
// The load summary (cambial ages, spans, value range) is the caller's.
#pragma once

#include <vector>

#include "model/load_state.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"

namespace gralvo::testing {

struct HandMadeSeries {
  std::vector<int> entries;
  int divisor = 100;
  int pith = 0;
  int year = 1700;
};

struct HandMadeLoad {
  explicit HandMadeLoad(const std::vector<HandMadeSeries>& series, Release release = Release::gralvo25w)
      : store(release) {
    int next = 1;
    for (std::size_t k = 1; k <= series.size(); ++k) {
      const HandMadeSeries& s = series[k - 1];
      SeriesRecord& r = store.record(static_cast<int>(k));
      r.first_index = next;
      r.ring_count = static_cast<int>(s.entries.size());
      r.last_index = next + r.ring_count - 1;
      r.first_year = s.year;
      r.pith_offset = s.pith;
      r.unit_divisor = s.divisor;
      for (int j = 0; j < r.ring_count; ++j) {
        store.set_entry(next + j, s.entries[j]);
        ++state.depth_by_age[s.pith + j + 1];
        ++state.depth_by_year[s.year + j];
      }
      next += r.ring_count;
    }
    state.series_count = static_cast<int>(series.size());
  }
  SeriesStore store;
  LoadState state;
};

}  // namespace gralvo::testing
