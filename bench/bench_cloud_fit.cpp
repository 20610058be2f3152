// The cloud fit at full size: a cloud of 1,499,999 points over 300 calendar
// years, in the order a cloud build leaves them (series after series), through
// the sort, the merge, the weighted spline and the yearly curve.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "fitting/cloud_fit.hpp"
#include "model/age_class_planes.hpp"
#include "records/records.hpp"

namespace {

using gralvo::AgeClassPlanes;
using gralvo::CloudFitter;
using gralvo::kMaxPoints;

constexpr int kCloudPoints = kMaxPoints - 1;

struct Cloud {
  std::vector<float> years, values;
};

// Series of 40 to 400 rings starting anywhere in 1700..1999, ring widths
// around a slow trend with noise.
const Cloud& full_cloud() {
  static const Cloud cloud = [] {
    Cloud c;
    c.years.reserve(kCloudPoints);
    c.values.reserve(kCloudPoints);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> start(1700, 1999), length(40, 400);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    while (static_cast<int>(c.years.size()) < kCloudPoints) {
      const int first = start(random), rings = length(random);
      for (int a = 0; a < rings && first + a <= 1999 && static_cast<int>(c.years.size()) < kCloudPoints; ++a) {
        const float year = static_cast<float>(first + a);
        c.years.push_back(year);
        c.values.push_back(1.5f + 0.002f * (year - 1700.0f) + noise(random));
      }
    }
    return c;
  }();
  return cloud;
}

void fit_cloud(benchmark::State& state, float class_bw) {
  static AgeClassPlanes* rdata = new AgeClassPlanes;
  static CloudFitter* fitter = new CloudFitter;
  static std::vector<std::int32_t> cnt(kMaxPoints);
  gralvo::Records io;
  const Cloud& cloud = full_cloud();
  int ns = 0, ncomp = 0;
  float stats[gralvo::kSplineStats] = {};
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(cloud.years.begin(), cloud.years.end(), rdata->fit_x.data());
    std::copy(cloud.values.begin(), cloud.values.end(), rdata->fit_y.data());
    state.ResumeTiming();
    float bw = class_bw;
    fitter->seq4pg(io, gralvo::Release::gralvo25w, *rdata, kMaxPoints, kCloudPoints, gralvo::kMergeTolerance, ns,
                   cnt.data(), bw, ncomp, stats);
    benchmark::DoNotOptimize(stats);
  }
  state.counters["ns"] = ns;
  state.counters["ncomp"] = ncomp;
  state.counters["bw"] = stats[0];
}

// The sort alone, the one step that is not linear in the cloud size.
void BM_SortCloud(benchmark::State& state) {
  static AgeClassPlanes* rdata = new AgeClassPlanes;
  static CloudFitter* fitter = new CloudFitter;
  gralvo::Records io;
  const Cloud& cloud = full_cloud();
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(cloud.years.begin(), cloud.years.end(), rdata->fit_x.data());
    std::copy(cloud.values.begin(), cloud.values.end(), rdata->fit_y.data());
    state.ResumeTiming();
    fitter->rankrr(io, *rdata, kMaxPoints, kCloudPoints);
    benchmark::DoNotOptimize(rdata->fit_x.data());
  }
}

void BM_CloudFitMinimumGcv(benchmark::State& state) { fit_cloud(state, 0.0f); }
void BM_CloudFitGivenBandwidth(benchmark::State& state) { fit_cloud(state, 30.0f); }

BENCHMARK(BM_SortCloud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudFitMinimumGcv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudFitGivenBandwidth)->Unit(benchmark::kMillisecond);

}  // namespace
