// Loading a full-capacity raw file: 22000 series of 210 values read with the
// decade-layout reader and stored in the value store.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/raw_reader.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace {

std::string generate_full_file() {
  const std::string path = "/tmp/gralvo_bench_full.raw";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fprintf(f, "generated full-capacity file\n");
  for (int s = 1; s <= 22000; ++s) {
    char id[9];
    std::snprintf(id, sizeof id, "S%07d", s);
    int year = 1701;
    int written = 0;
    while (written <= 210) {
      std::fprintf(f, "%-8s%4d", id, year + written);
      const int room = written == 0 ? 10 - year % 10 : 10;
      for (int i = 0; i < room && written <= 210; ++i, ++written) {
        std::fprintf(f, "%6d", written == 210 ? 999 : 50 + (s * 7 + written * 13) % 300);
      }
      std::fprintf(f, "\n");
    }
  }
  std::fclose(f);
  return path;
}

void BM_LoadFullCapacityFile(benchmark::State& state) {
  const std::string path = generate_full_file();
  gralvo::SeriesStore store(gralvo::Release::gralvo25w);
  std::vector<float> x(2100);
  std::vector<std::int32_t> raw(2100);
  for (auto _ : state) {
    gralvo::Records io(stdin, stdout, stderr);
    gralvo::RawReader reader;
    io.open(14, path, {gralvo::FileStatus::old_file, true, 0});
    std::string id(8, ' '), title(80, ' ');
    int year = 0, n = 0, mark = 0, ieof = 0, next = 1, k = 1;
    for (;; ++k) {
      reader.readdec(io, gralvo::Release::gralvo25w, 2100, id, year, n, x.data(), 14, mark, ieof, title, k, raw.data());
      if (ieof) break;
      for (int j = 0; j < n; ++j) store.set_entry(next + j, raw[j]);
      next += n;
    }
    io.close(14);
    if (next - 1 != 4620000) state.SkipWithError("wrong value count");
  }
}
BENCHMARK(BM_LoadFullCapacityFile)->Unit(benchmark::kMillisecond);

}  // namespace
