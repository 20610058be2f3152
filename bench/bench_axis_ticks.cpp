// How long PLplot takes to draw one axis with many ticks on its null device:
// the measurements behind kMaxAxisTicks (displays/plot_limits.hpp). Each
// iteration is one page: plinit, the axis, plend.
#include <benchmark/benchmark.h>
#include <plplot.h>

#include <cmath>

#include "displays/plot_limits.hpp"

namespace {

struct Axis {
  double low, high, spacing;
  int minor;
  bool three_d;  // the z axis of the dot-cloud display's 3-D view
};

// The ticks as PLplot walks the axis (its window 1/100000 wider at each
// end): visited major intervals times the minor intervals of each (PLplot's
// own choices where 0 is given).
double ticks(const Axis& a) {
  const double margin = (a.high - a.low) * 1.0e-5;
  const double low = a.low - margin, high = a.high + margin;
  const double length = high - low;
  double power = std::floor(std::log10(length));
  const double fraction = std::log10(length) - power;
  double spacing = 2.0;
  int minor = 4;
  if (fraction > 0.7781512503) {
  } else if (fraction > 0.4771212549) {
    spacing = 1.0, minor = 5;
  } else if (fraction > 0.1760912591) {
    spacing = 5.0, minor = 5, power -= 1.0;
  } else {
    power -= 1.0;
  }
  spacing = a.spacing != 0.0 ? a.spacing : spacing * std::pow(10.0, power);
  minor = a.minor != 0 ? a.minor : minor;
  return (std::floor(high / spacing) - std::floor(low / spacing) + 1.0) * minor;
}

void draw_axis(benchmark::State& state, const Axis& a) {
  for (auto _ : state) {
    plsdev("null");
    plinit();
    plssub(1, 2);
    pladv(0);
    if (a.three_d) {
      plvpor(0.1, 0.9, 0.1, 1.0);
      plwind(-0.9, 0.9, -0.7, 1.2);
      plw3d(0.8, 0.9, 1.9, 1800.0, 1990.0, 0.0, 7.0, a.low, a.high, 80.0, 125.0);
      plbox3("bnstu", "YEAR", 0.0, 0, "bntu", "AGE CLASS", 0.0, 0, "bcdmnstuv", "MM(z)", a.spacing, a.minor);
    } else {
      plvpor(0.1, 0.9, 0.2, 0.9);
      plwind(a.low, a.high, 0.0, 5.0);
      plbox("abcintsn", a.spacing, a.minor, "abcints", 1.0, 10);
    }
    plend();
  }
  state.counters["ticks"] = ticks(a);
  state.counters["within_bound"] =
      gralvo::tick_count_accepted(static_cast<float>(a.spacing), a.minor, static_cast<float>(a.low),
                                  static_cast<float>(a.high));
}

// An axis as the displays draw it by default.
void BM_OrdinaryAxis(benchmark::State& state) { draw_axis(state, {1850.0, 1990.0, 20.0, 10, false}); }
BENCHMARK(BM_OrdinaryAxis)->Unit(benchmark::kMillisecond);

// The finest axis the dialogue tests type: 0-1.45 by 0.00003 with 10 minor
// intervals (483,350 ticks).
void BM_FinestTypedAxis(benchmark::State& state) { draw_axis(state, {0.0, 1.45, 0.00003, 10, false}); }
BENCHMARK(BM_FinestTypedAxis)->Unit(benchmark::kMillisecond);

// PLplot's own spacing on 0-100 (20: it visits 7 intervals, from -20) with
// 71,000 minor intervals: 497,000 ticks, just within the bound.
void BM_BoundByMinorCount(benchmark::State& state) { draw_axis(state, {0.0, 100.0, 0.0, 71000, false}); }
BENCHMARK(BM_BoundByMinorCount)->Unit(benchmark::kMillisecond);

// Major ticks only at the finest spacing PLplot takes (1/10000 of its own).
void BM_FinestMajorsOnly(benchmark::State& state) { draw_axis(state, {0.0, 100.0, 0.002, 1, false}); }
BENCHMARK(BM_FinestMajorsOnly)->Unit(benchmark::kMillisecond);

// The z axis of the 3-D view at the bound.
void BM_BoundOnThreeDimensionalBox(benchmark::State& state) { draw_axis(state, {0.0, 100.0, 0.0, 71000, true}); }
BENCHMARK(BM_BoundOnThreeDimensionalBox)->Unit(benchmark::kMillisecond);

// Four times the bound: the time grows with the ticks.
void BM_FourTimesTheBound(benchmark::State& state) { draw_axis(state, {0.0, 100.0, 0.0, 285000, false}); }
BENCHMARK(BM_FourTimesTheBound)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
