// Detrending every series of a full-capacity data set with the unit-spacing
// spline: 22000 series of 210 rings (the 4620000 values a full-capacity raw
// file holds, in 0.01 mm units), fitted at a fixed bandwidth and at minimum
// GCV as the spline-value load does it. The series are generated in memory so
// that only the fits are timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "fitting/unit_spline.hpp"
#include "records/records.hpp"

namespace {

constexpr int kSeries = 22000;
constexpr int kRings = 210;
constexpr int kCapacity = gralvo::UnitSpline::kMaxValues;

// Ring widths in millimetres: a growth trend that declines with age and
// differs from series to series, times random year-to-year variation, rounded
// to 0.01 mm.
std::vector<float> generate_series() {
  std::mt19937 gen(2100);
  std::uniform_real_distribution<double> level(0.4, 1.6), decay(30.0, 120.0);
  std::normal_distribution<double> noise(0.0, 0.25);
  std::vector<float> values(static_cast<std::size_t>(kSeries) * kRings);
  for (int s = 0; s < kSeries; ++s) {
    const double a = level(gen), tau = decay(gen);
    for (int r = 0; r < kRings; ++r) {
      const double width = (0.3 + a * std::exp(-r / tau)) * std::exp(noise(gen));
      values[static_cast<std::size_t>(s) * kRings + r] = static_cast<float>(std::round(width * 100.0)) / 100.0f;
    }
  }
  return values;
}

void detrend_all(benchmark::State& state, int bandwidth) {
  const std::vector<float> values = generate_series();
  gralvo::Records io;
  gralvo::UnitSpline spline;
  std::vector<float> x(kCapacity, 0.0f), spl(kCapacity), se(kCapacity);
  long fits = 0;
  for (auto _ : state) {
    double sum = 0.0;
    for (int s = 0; s < kSeries; ++s) {
      const float* series = values.data() + static_cast<std::size_t>(s) * kRings;
      for (int r = 0; r < kRings; ++r) x[r] = series[r];
      int ibw = bandwidth;
      float var = -1.0f;
      spline.cgcv1(io, gralvo::Release::gralvo25w, kCapacity, kRings, x.data(), spl.data(), ibw, var, se.data());
      sum += spl[kRings / 2];
      fits += spline.fit_count();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSeries);
  state.counters["fits_per_series"] =
      static_cast<double>(fits) / (static_cast<double>(state.iterations()) * kSeries);
}

BENCHMARK_CAPTURE(detrend_all, bandwidth_30, 30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(detrend_all, minimum_gcv, -1)->Unit(benchmark::kMillisecond);

}  // namespace
