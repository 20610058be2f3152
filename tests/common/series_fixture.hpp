// Series loaded for the display and save-file tests: hand-made series, or a
// raw ring-width file read with the program's own reader, aligned the way the
// main program aligns them (records, sample depths, spans).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/load_summary.hpp"
#include "datafiles/raw_reader.hpp"
#include "model/load_state.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo::testing {

class SeriesFixture {
 public:
  explicit SeriesFixture(Release release = Release::gralvo25w) : store(release) {}

  // One series of stored entries (file units) after those added before;
  // summarise() once all are added.
  void add(const std::string& id, int first_year, int pith_offset, int unit_divisor,
           const std::vector<std::int32_t>& entries) {
    const int k = ++state.series_count;
    SeriesRecord& r = store.record(k);
    r.first_index = next_free_;
    r.ring_count = static_cast<int>(entries.size());
    r.last_index = r.first_index + r.ring_count - 1;
    r.first_year = first_year;
    r.pith_offset = pith_offset;
    r.unit_divisor = unit_divisor;
    state.series_ids[k] = (id + std::string(8, ' ')).substr(0, 8);
    for (int j = 1; j <= r.ring_count; ++j) {
      store.set_entry(r.first_index + j - 1, entries[static_cast<std::size_t>(j - 1)]);
      ++state.depth_by_age[pith_offset + j];
      ++state.depth_by_year[first_year + j - 1];
      ++state.measurement_count;
    }
    next_free_ = r.first_index + r.ring_count;
  }

  // Spans, value range and depth maxima of what was added (as after a load).
  SeriesFixture& summarise() {
    aboutit(store, state);
    return *this;
  }

  // Every series of the raw file at `path` (no pith offsets).
  void load(Records& io, const std::string& path) {
    constexpr int kUnit = 14;
    io.open(kUnit, path, OpenOptions{.status = FileStatus::old_file, .read_only = true});
    RawReader reader;
    std::string id(8, ' ');
    std::string title(80, ' ');
    int year = 0, n = 0, mark = 0, ieof = 0;
    std::vector<float> x(kMaxRings);
    std::vector<std::int32_t> raw(kMaxRings);
    for (int k = 1;; ++k) {
      reader.readdec(io, Release::gralvo25w, kMaxRings, id, year, n, x.data(), kUnit, mark, ieof, title, k,
                     raw.data());
      if (ieof == 1) break;
      add(id, year, 0, mark == 999 ? 100 : 1000, std::vector<std::int32_t>(raw.begin(), raw.begin() + n));
    }
    io.close(kUnit);
    summarise();
  }

  SeriesStore store;
  LoadState state;

 private:
  int next_free_ = 1;
};

}  // namespace gralvo::testing
