// Writes raw ring-width files in the decade layout for tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace gralvo::testing {

struct RawSeries {
  std::string id;
  int year = 0;
  std::vector<int> values;
  int marker = 999;
};

// A title line, then every series: a first line with the years left in the
// first decade, continuation lines of ten values, the end marker after the
// last value.
inline void write_decade_file(const std::filesystem::path& path, const std::vector<RawSeries>& series) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fprintf(f, "generated test file\n");
  for (const RawSeries& s : series) {
    std::vector<int> fields = s.values;
    fields.push_back(s.marker);
    std::size_t i = 0;
    int year = s.year;
    int room = s.year >= 0 ? 10 - s.year % 10 : (s.year % 10 == 0 ? 10 : -(s.year % 10));
    while (i < fields.size()) {
      std::fprintf(f, "%-8.8s%4d", s.id.c_str(), year);
      for (int k = 0; k < room && i < fields.size(); ++k, ++i) std::fprintf(f, "%6d", fields[i]);
      std::fprintf(f, "\n");
      year += room;
      room = 10;
    }
  }
  std::fclose(f);
}

// n series of `length` rings each, starting in `year`.
inline std::vector<RawSeries> uniform_series(int n, int length, int year = 1901) {
  std::vector<RawSeries> series(n);
  for (int k = 0; k < n; ++k) {
    series[k].id = "S" + std::to_string(k + 1);
    series[k].year = year;
    series[k].values.assign(length, 50 + k % 40);
  }
  return series;
}

}  // namespace gralvo::testing
