// Loading a full-capacity raw file: 22000 series of 210 values read with the
// decade-layout reader and stored in the value store.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "datafiles/raw_reader.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace {

// A directory of its own under the system's temporary folder, removed with
// its files at the end of the benchmark.
struct ScratchDir {
  // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable string and its
  // data() is passed.
  std::filesystem::path path;
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gralvo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
    path = pattern;
  }
  ~ScratchDir() {
    // The error_code overload keeps the destructor from throwing if the removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  // Copying is deleted because each copy would remove the same directory.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

// Each series gets 211 values on decade lines: an 8-character id, a 4-digit year and values 6
// wide. The values run from 50 to 349, and the 211th is 999.
std::string generate_full_file(const std::filesystem::path& dir) {
  const std::string path = (dir / "full.raw").string();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  std::fprintf(f, "generated full-capacity file\n");
  for (int s = 1; s <= 22000; ++s) {
    char id[9];
    std::snprintf(id, sizeof id, "S%07d", s);
    int year = 1701;
    int written = 0;
    while (written <= 210) {
      std::fprintf(f, "%-8s%4d", id, year + written);
      // The first line runs only to the decade's end: year 1701 gives 9 values (1701-1709), then
      // 10 per line.
      const int room = written == 0 ? 10 - year % 10 : 10;
      for (int i = 0; i < room && written <= 210; ++i, ++written) {
        std::fprintf(f, "%6d", written == 210 ? 999 : 50 + (s * 7 + written * 13) % 300);
      }
      std::fprintf(f, "\n");
    }
  }
  // Buffered writes can fail only when flushed, so the result of fclose is checked.
  if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
  return path;
}

void BM_LoadFullCapacityFile(benchmark::State& state) {
  const ScratchDir dir;
  // The file is made once, outside the timed loop. Each iteration overwrites the same store
  // positions.
  const std::string path = generate_full_file(dir.path);
  gralvo::SeriesStore store(gralvo::Release::gralvo25w);
  std::vector<float> x(2100);
  std::vector<std::int32_t> raw(2100);
  for (auto _ : state) {
    gralvo::Records io(stdin, stdout, stderr);
    gralvo::RawReader reader;
    io.open(14, path, {.status = gralvo::FileStatus::old_file, .read_only = true});
    std::string id(8, ' '), title(80, ' ');
    int year = 0, n = 0, mark = 0, ieof = 0, next = 1, k = 1;
    for (;; ++k) {
      reader.readdec(io, gralvo::Release::gralvo25w, 2100, id, year, n, x.data(), 14, mark, ieof, title, k, raw.data());
      if (ieof) break;
      // The values are stored one after another from position 1, series after series.
      for (int j = 0; j < n; ++j) store.set_entry(next + j, raw[j]);
      next += n;
    }
    io.close(14);
    // 22000 series of 210 values make 4,620,000, so the 999 must not be stored as a value.
    if (next - 1 != 4620000) state.SkipWithError("wrong value count");
  }
}
BENCHMARK(BM_LoadFullCapacityFile)->Unit(benchmark::kMillisecond);

}  // namespace
