// The random partition near the limit of its range: 50 classes between the
// ages 192 and 257 (49 inner boundaries among 65 ages), where a pass succeeds
// about once in 1e11 and the draw runs into its bound of passes. The time per
// pass shows how long the product bound keeps the user waiting.
#include <array>
#include <cstdint>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "fitting/partition.hpp"
#include "records/records.hpp"

namespace {

void BM_PartitionPassesNearTheLimit(benchmark::State& state) {
  const int passes = static_cast<int>(state.range(0));
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  gralvo::Records io(in, out, out);
  gralvo::RandomStream random;
  std::array<std::int32_t, 56> ia{};
  for (auto _ : state) {
    const gralvo::PartitionOutcome outcome =
        random.parti(io, gralvo::Release::gralvo25w, 51, 50, 192, 257, 1, ia.data(), passes);
    if (outcome.kind != gralvo::PartitionOutcome::Kind::gave_up) state.SkipWithError("the draw did not give up");
    benchmark::DoNotOptimize(ia.data());
  }
  state.counters["passes_per_second"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsIterationInvariantRate);
  io.close_all();
  std::fclose(in);
  std::fclose(out);
}
BENCHMARK(BM_PartitionPassesNearTheLimit)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole product bound, once.
BENCHMARK(BM_PartitionPassesNearTheLimit)->Arg(gralvo::kPartitionPasses)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
