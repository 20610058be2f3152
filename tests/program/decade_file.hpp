// Writes raw ring-width files in the decade layout for tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The values of every series of a decade-layout file as written (file units),
// for files whose series start in year 0 or later and end with 999.
inline std::vector<std::vector<int>> read_decade_values(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::vector<int>> all;
  std::size_t i = 1;
  while (i < lines.size()) {
    const int year = std::stoi(lines[i].substr(8, 4));
    int room = 10 - year % 10;
    std::vector<int> values;
    for (bool done = false; !done && i < lines.size(); ++i, room = 10) {
      const std::string line = lines[i] + std::string(80, ' ');
      for (int k = 0; k < room && !done; ++k) {
        const std::string field = line.substr(12 + 6 * k, 6);
        const int v = field.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(field);
        if (v == 999) done = true;
        else values.push_back(v);
      }
    }
    all.push_back(values);
  }
  return all;
}

}  // namespace gralvo::testing
