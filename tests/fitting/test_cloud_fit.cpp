#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/dense_spline_reference.hpp"
#include "fitting/bandwidth.hpp"
#include "fitting/cloud_fit.hpp"
#include "model/age_class_planes.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;

const std::string kNotice = "This should not happen. Press RETURN to stop. Call the nearest programmer.\n";

// The planes and the fitter are large; one set serves every test.
AgeClassPlanes& planes() {
  static AgeClassPlanes* p = new AgeClassPlanes;
  return *p;
}
CloudFitter& fitter() {
  static CloudFitter* f = new CloudFitter;
  return *f;
}

void load_cloud(const std::vector<float>& years, const std::vector<float>& values) {
  for (std::size_t k = 0; k < years.size(); ++k) {
    planes().fit_x(static_cast<int>(k + 1)) = years[k];
    planes().fit_y(static_cast<int>(k + 1)) = values[k];
  }
}

// The selection sort as the sort is defined: for each i, the first point of
// least year among i..m (strict comparison) is swapped with point i.
void selection_sort(std::vector<float>& x, std::vector<float>& y) {
  const std::size_t m = x.size();
  for (std::size_t i = 0; i + 1 < m; ++i) {
    std::size_t least = i;
    for (std::size_t k = i + 1; k < m; ++k) {
      if (x[k] < x[least]) least = k;
    }
    std::swap(x[i], x[least]);
    std::swap(y[i], y[least]);
  }
}

// Bytes of [data, data + bytes) that are in memory, counted by the kernel page
// by page (mincore) with the machine's own page size. A page that was never
// touched is not in memory, whatever the C allocator's settings.
std::size_t resident_bytes(const void* data, std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(data) / page * page;
  const auto end = reinterpret_cast<std::uintptr_t>(data) + bytes;
  const std::size_t pages = (end - first + page - 1) / page;
  std::vector<unsigned char> in_core(pages);
  if (::mincore(reinterpret_cast<void*>(first), pages * page, in_core.data()) != 0) {
    ADD_FAILURE() << "mincore: " << std::strerror(errno);
    return bytes;
  }
  return page * static_cast<std::size_t>(std::count_if(in_core.begin(), in_core.end(),
                                                        [](unsigned char c) { return (c & 1) != 0; }));
}

// The most memory one write may commit: a page, or a whole huge page where the
// kernel backs anonymous memory with those.
std::size_t commit_unit() {
  std::size_t unit = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  if (std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r")) {
    unsigned long huge = 0;
    if (std::fscanf(f, "%lu", &huge) == 1) unit = std::max<std::size_t>(unit, huge);
    std::fclose(f);
  }
  return unit;
}

// Bytes the whole process holds in memory, in the machine's own pages.
std::size_t process_resident_bytes() {
  long size = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(AgeClassPlanes, ClassIndexVariesFastestAndMemoryIsCommittedOnlyWhereWritten) {
  const std::size_t before = process_resident_bytes();
  auto* rdata = new AgeClassPlanes;
  auto* work = new CloudFitter;
  // The fit work (hundreds of megabytes of address space) takes no memory
  // until a fit writes to it.
  EXPECT_LT(process_resident_bytes(), before + (std::size_t{64} << 20)) << "after creating the fit work";
  rdata->cloud_year(3, 2) = 7.0f;
  rdata->curve_se(kMaxAgeClasses, kMaxPoints) = 9.0f;
  for (int k = 1; k <= 1000; ++k) rdata->fit_x(k) = static_cast<float>(k);

  // Each written plane holds in memory at most the pages around its writes;
  // every other plane none at all.
  const std::size_t plane = sizeof(float) * kMaxAgeClasses * kMaxPoints;
  const std::size_t vector = sizeof(float) * kMaxPoints;
  const std::size_t unit = commit_unit();
  ASSERT_LT(2 * unit, vector) << "a huge page as large as a whole vector proves nothing";
  EXPECT_GT(resident_bytes(rdata->cloud_year.data(), plane), 0u);
  EXPECT_LE(resident_bytes(rdata->cloud_year.data(), plane), unit);
  EXPECT_GT(resident_bytes(rdata->curve_se.data(), plane), 0u);
  EXPECT_LE(resident_bytes(rdata->curve_se.data(), plane), unit);
  EXPECT_LE(resident_bytes(rdata->fit_x.data(), vector), unit);
  for (const float* untouched : {rdata->cloud_value.data(), rdata->curve_value.data(), rdata->curve_year.data()}) {
    EXPECT_EQ(resident_bytes(untouched, plane), 0u);
  }
  for (const float* untouched : {rdata->merged_x.data(), rdata->merged_y.data(), rdata->curve_x.data(),
                                 rdata->curve_y_bw.data(), rdata->curve_se_bw.data(), rdata->curve_y_gcv.data(),
                                 rdata->curve_se_gcv.data(), rdata->work_z.data(), rdata->fit_y.data()}) {
    EXPECT_EQ(resident_bytes(untouched, vector), 0u);
  }

  EXPECT_EQ(rdata->cloud_year.data()[2 + 50 * 1], 7.0f);
  EXPECT_EQ(rdata->curve_se.data()[static_cast<std::size_t>(kMaxAgeClasses) * kMaxPoints - 1], 9.0f);
  EXPECT_EQ(rdata->fit_x.data()[999], 1000.0f);
  EXPECT_EQ(rdata->cloud_value(3, 2), 0.0f);
  EXPECT_EQ(rdata->class_bw(kMaxAgeClasses), 0.0f);
  delete work;
  delete rdata;
}

TEST(Rankrr, SamePermutationAsTheSelectionSort) {
  std::mt19937 random(20240601);
  struct Shape {
    int points;
    int distinct_years;
  };
  for (const Shape& s : {Shape{1, 1}, Shape{2, 1}, Shape{3, 2}, Shape{17, 3}, Shape{1000, 7}, Shape{4000, 60},
                         Shape{6000, 2}, Shape{5000, 5000}, Shape{3001, 400}}) {
    for (int round = 0; round < 3; ++round) {
      std::uniform_int_distribution<int> year(0, s.distinct_years - 1);
      std::vector<float> x(static_cast<std::size_t>(s.points)), y(x.size());
      for (std::size_t k = 0; k < x.size(); ++k) {
        x[k] = round == 2 ? -0.25f * static_cast<float>(year(random)) : 1700.0f + static_cast<float>(year(random));
        y[k] = static_cast<float>(k);  // values name the points
      }
      if (round == 1) std::sort(x.begin(), x.end(), [](float a, float b) { return a > b; });  // descending input
      load_cloud(x, y);
      selection_sort(x, y);
      ScriptedConsole console;
      fitter().rankrr(console.io, planes(), kMaxPoints, s.points);
      for (std::size_t k = 0; k < x.size(); ++k) {
        ASSERT_EQ(planes().fit_x(static_cast<int>(k + 1)), x[k]) << s.points << " points, position " << k + 1;
        ASSERT_EQ(planes().fit_y(static_cast<int>(k + 1)), y[k]) << s.points << " points, position " << k + 1;
      }
    }
  }
}

TEST(Rankrr, PositiveAndNegativeZeroAreTheSameYear) {
  std::vector<float> x{0.0f, -0.0f, -1.0f, 0.0f, -0.0f}, y{1, 2, 3, 4, 5};
  load_cloud(x, y);
  selection_sort(x, y);
  ScriptedConsole console;
  fitter().rankrr(console.io, planes(), kMaxPoints, 5);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(planes().fit_y(k), y[static_cast<std::size_t>(k - 1)]) << k;
}

TEST(Amrep, MergesRunsOfCloseYearsIntoMeanPoints) {
  // Whole years merge by calendar year; a chain of steps below the tolerance
  // is one group however wide it gets.
  load_cloud({1990, 1990, 1991, 1993, 1993, 1993, 2000.0f, 2000.4f, 2000.8f, 2001.3f},
             {1, 2, 3, 4, 5, 9, 1, 2, 3, 7});
  ScriptedConsole console;
  int ns = 0;
  std::vector<std::int32_t> cnt(kMaxPoints);
  CloudFitter::amrep(console.io, planes(), kMaxPoints, 10, kMergeTolerance, ns, cnt.data());
  ASSERT_EQ(ns, 5);
  const float mx[] = {1990, 1991, 1993, (2000.0f + 2000.4f + 2000.8f) / 3.0f, 2001.3f};
  const float my[] = {1.5f, 3, 6, 2, 7};
  const int counts[] = {2, 1, 3, 3, 1};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(planes().merged_x(i), mx[i - 1]) << i;
    EXPECT_EQ(planes().merged_y(i), my[i - 1]) << i;
    EXPECT_EQ(cnt[static_cast<std::size_t>(i - 1)], counts[i - 1]) << i;
  }
  EXPECT_EQ(planes().fit_x(11), 2001.3f + 5.0f);  // the sentinel
  EXPECT_EQ(console.out(), "");
}

TEST(SortAndMerge, LimitsEndTheRunWithTheirMessage) {
  struct Case {
    std::string message;
    void (*call)(Records&);
  };
  static std::vector<std::int32_t> cnt(kMaxPoints);
  static int ns = 0;
  const Case cases[] = {
      {"\n In rankrr m < 1:          0\n", [](Records& io) { fitter().rankrr(io, planes(), kMaxPoints, 0); }},
      {"\n In rankrr m > mmax:         11        10\n", [](Records& io) { fitter().rankrr(io, planes(), 10, 11); }},
      {"\n in amrep ni+1 > nmax.         10        10\n",
       [](Records& io) { CloudFitter::amrep(io, planes(), 10, 10, 0.5f, ns, cnt.data()); }},
      {"\n in amrep ni < 2.          1\n",
       [](Records& io) { CloudFitter::amrep(io, planes(), kMaxPoints, 1, 0.5f, ns, cnt.data()); }},
  };
  for (const Case& c : cases) {
    ScriptedConsole console("\n");
    const RunEnd end = console.expect_stop([&] { c.call(console.io); });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(console.out(), c.message + kNotice);
  }
}

// ---------------------------------------------------------------------------
// The cloud fit.

struct CloudFit {
  int ns = 0;
  int ncomp = 0;
  float bw = 0.0f;
  float stats[kSplineStats] = {};
  std::vector<std::int32_t> cnt = std::vector<std::int32_t>(kMaxPoints);
};

CloudFit fit(ScriptedConsole& console, const std::vector<float>& years, const std::vector<float>& values, float bw,
             Release release = Release::gralvo25w) {
  load_cloud(years, values);
  CloudFit r;
  r.bw = bw;
  fitter().seq4pg(console.io, release, planes(), kMaxPoints, static_cast<int>(years.size()), kMergeTolerance, r.ns,
                  r.cnt.data(), r.bw, r.ncomp, r.stats);
  return r;
}

// A cloud in build order (not sorted): `per_year(y)` points in each year y of
// `years`, values scattered about a slow wave.
struct Cloud {
  std::vector<float> years, values;
};
Cloud make_cloud(const std::vector<int>& years, int (*per_year)(int), unsigned seed) {
  Cloud c;
  std::mt19937 random(seed);
  std::normal_distribution<float> noise(0.0f, 0.2f);
  for (int y : years) {
    for (int p = 0; p < per_year(y); ++p) {
      c.years.push_back(static_cast<float>(y));
      c.values.push_back(1.0f + 0.3f * std::sin(0.2f * static_cast<float>(y)) + noise(random));
    }
  }
  // Shuffled as pairs: the fit must not depend on the order of the cloud.
  std::vector<std::size_t> order(c.years.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), random);
  Cloud shuffled;
  for (std::size_t k : order) {
    shuffled.years.push_back(c.years[k]);
    shuffled.values.push_back(c.values[k]);
  }
  return shuffled;
}

std::vector<int> year_range(int first, int last) {
  std::vector<int> v;
  for (int y = first; y <= last; ++y) v.push_back(y);
  return v;
}

TEST(Seq4pg, EveryYearWithDataGivesAMergedPointAndACurvePoint) {
  const Cloud cloud = make_cloud(year_range(1900, 1950), [](int y) { return 1 + y % 4; }, 3);
  for (float bw : {12.5f, 0.0f}) {
    ScriptedConsole console;
    // The curve planes of the other kind of fit stay as they were.
    PointVector& other = bw < 2.0f ? planes().curve_y_bw : planes().curve_y_gcv;
    for (int j = 1; j <= 60; ++j) other(j) = -77.0f;
    const CloudFit r = fit(console, cloud.years, cloud.values, bw);
    EXPECT_EQ(console.out(), "");
    EXPECT_EQ(r.ns, 51);
    EXPECT_EQ(r.ncomp, 51);
    EXPECT_EQ(r.stats[7], 51.0f);
    EXPECT_EQ(r.stats[1], std::round(r.stats[1]));
    if (bw > 0.0f) {
      EXPECT_EQ(r.bw, 12.5f);
      EXPECT_EQ(r.stats[0], 12.5f);
    } else {
      EXPECT_GE(r.bw, 2.0f);
      EXPECT_EQ(r.stats[0], std::max(2.0f, std::round(r.bw)));
    }
    const PointVector& value = bw < 2.0f ? planes().curve_y_gcv : planes().curve_y_bw;
    const PointVector& error = bw < 2.0f ? planes().curve_se_gcv : planes().curve_se_bw;
    for (int j = 1; j <= 51; ++j) {
      const int year = 1899 + j;
      EXPECT_EQ(planes().curve_x(j), static_cast<float>(year));
      EXPECT_EQ(planes().merged_x(j), static_cast<float>(year));
      EXPECT_EQ(r.cnt[static_cast<std::size_t>(j - 1)], 1 + year % 4);
      EXPECT_GT(error(j), 0.0f) << year;
      EXPECT_GT(value(j), 0.0f) << year;
      EXPECT_EQ(other(j), -77.0f);
    }
    for (int k = 2; k <= static_cast<int>(cloud.years.size()); ++k) ASSERT_LE(planes().fit_x(k - 1), planes().fit_x(k));
  }
}

TEST(Seq4pg, YearsInAGapComeFromTheCubicOfTheirInterval) {
  const Cloud cloud = make_cloud({1900, 1901, 1905, 1906}, [](int) { return 2; }, 5);
  for (float bw : {0.0f, 3.0f}) {
    ScriptedConsole console;
    const CloudFit r = fit(console, cloud.years, cloud.values, bw);
    ASSERT_EQ(r.ns, 4);
    ASSERT_EQ(r.ncomp, 7);
    const PointVector& value = bw < 2.0f ? planes().curve_y_gcv : planes().curve_y_bw;
    const PointVector& error = bw < 2.0f ? planes().curve_se_gcv : planes().curve_se_bw;
    float v[8];
    for (int j = 1; j <= 7; ++j) {
      EXPECT_EQ(planes().curve_x(j), static_cast<float>(1899 + j));
      v[j] = value(j);
      if (j >= 3 && j <= 5) {
        EXPECT_EQ(error(j), 0.0f) << j;
      } else {
        EXPECT_GE(error(j), 0.0f) << j;
      }
    }
    // 1901 to 1905 lie on one cubic: their fourth difference vanishes.
    EXPECT_NEAR(v[2] - 4 * v[3] + 6 * v[4] - 4 * v[5] + v[6], 0.0, 1e-5) << "bw " << bw;
  }
}

TEST(Seq4pg, AYearOfThreePointsHasRelativeDeviationOneThird) {
  // Alternating 3 and 1 points per year: msw = mean(1/9, 1) = 5/9.
  const Cloud cloud = make_cloud(year_range(1900, 1919), [](int y) { return y % 2 ? 1 : 3; }, 11);
  for (float bw : {0.0f, 8.0f}) {
    ScriptedConsole console;
    const CloudFit r = fit(console, cloud.years, cloud.values, bw);
    EXPECT_EQ(r.ns, 20);
    EXPECT_FLOAT_EQ(r.stats[6], 5.0f / 9.0f);
    EXPECT_EQ(r.stats[7], 20.0f);
  }
}

TEST(Seq4pg, SearchEndsAtInterpolationOrAtAStraightLine) {
  // Values in exact arithmetic progression: GCV is 0 at every smoothing
  // parameter and the search ends interpolating.
  {
    std::vector<float> years, values;
    for (int y = 1900; y < 1930; ++y) {
      for (int p = 0; p < 2; ++p) {
        years.push_back(static_cast<float>(y));
        values.push_back(0.5f * static_cast<float>(y - 1900) + 1.0f);
      }
    }
    ScriptedConsole console;
    const CloudFit r = fit(console, years, values, 0.0f);
    EXPECT_EQ(r.bw, 2.0f);
    EXPECT_EQ(r.stats[0], 2.0f);
    for (int j = 1; j <= 30; ++j) EXPECT_NEAR(planes().curve_y_gcv(j), 0.5f * static_cast<float>(j - 1) + 1.0f, 1e-5);
  }
  // Values whose GCV keeps falling as the smoothing grows, until the search
  // stops where 1 + RHO equals RHO in double precision (Q = 0): the fit is the
  // least-squares line.
  {
    const std::vector<float> values{1, 0, 1.5f, 1.75f, 0.5f, 0.25f, 1, 1.25f};
    std::vector<float> years;
    for (int y = 1900; y < 1908; ++y) years.push_back(static_cast<float>(y));
    ScriptedConsole console;
    const CloudFit r = fit(console, years, values, 0.0f);
    EXPECT_EQ(r.bw, 1.0e10f);
    EXPECT_EQ(r.stats[0], 1.0e10f);
    EXPECT_EQ(r.stats[1], 6.0f);  // n - 2 residual degrees of freedom
    for (int j = 2; j < 8; ++j) {
      EXPECT_NEAR(planes().curve_y_gcv(j - 1) - 2 * planes().curve_y_gcv(j) + planes().curve_y_gcv(j + 1), 0.0, 1e-5);
    }
  }
}

// The merged cloud of a fit, as the spline saw it.
struct Merged {
  std::vector<double> x, f, dy;
};
Merged merged_points(const CloudFit& r) {
  Merged m;
  for (int i = 1; i <= r.ns; ++i) {
    m.x.push_back(planes().merged_x(i));
    m.f.push_back(planes().merged_y(i));
    m.dy.push_back(1.0 / r.cnt[static_cast<std::size_t>(i - 1)]);
  }
  return m;
}

// The class curve against a dense direct solution of the weighted smoothing
// problem at the same smoothing parameter: values at the data years and in
// the gaps, standard errors and statistics.
void expect_dense_solution(const CloudFit& r, double rho, const PointVector& value, const PointVector& error) {
  const Merged m = merged_points(r);
  const std::vector<double> w = testing::weights_of_dy(m.dy);
  const testing::DenseSplineFit d = testing::dense_smoothing_spline(m.x, m.f, w, testing::lambda_of_rho(rho));
  const double avdf2 = r.stats[6];  // mean square of dy
  std::size_t i = 0;                // merged point at or before the curve year
  for (int j = 1; j <= r.ncomp; ++j) {
    const double year = planes().curve_x(j);
    while (i + 1 < m.x.size() && m.x[i + 1] <= year) ++i;
    if (year == m.x[i]) {
      EXPECT_NEAR(value(j), d.g[i], 2e-5) << year;
      const double se = std::sqrt(d.error_variance() * d.leverage[i]) * m.dy[i] / std::sqrt(avdf2);
      EXPECT_NEAR(error(j), se, 2e-5 + 1e-4 * se) << year;
    } else {
      const double t = year - m.x[i];
      const double g = d.g[i] + t * (d.coefficient(m.x, static_cast<int>(i), 1) +
                                     t * (d.coefficient(m.x, static_cast<int>(i), 2) +
                                          t * d.coefficient(m.x, static_cast<int>(i), 3)));
      EXPECT_NEAR(value(j), g, 2e-5) << year;
      EXPECT_EQ(error(j), 0.0f) << year;
    }
  }
  EXPECT_EQ(r.stats[1], std::round(static_cast<float>(d.residual_df)));
  EXPECT_NEAR(r.stats[2], d.gcv() / avdf2, 1e-5 * r.stats[2]);
  EXPECT_NEAR(r.stats[3], d.mean_square_residual() / avdf2, 1e-5 * r.stats[3]);
  EXPECT_NEAR(r.stats[5], d.error_variance() / avdf2, 1e-5 * r.stats[5]);
}

// A cloud with gaps and from 1 to 4 points a year, so the weights differ.
Cloud gappy_cloud() {
  std::vector<int> years;
  for (int y = 1850; y <= 1900; ++y) {
    if (y % 7 != 3 && y % 11 != 5) years.push_back(y);
  }
  years.push_back(1904);
  years.push_back(1905);
  return make_cloud(years, [](int y) { return 1 + (y * 7) % 4; }, 17);
}

TEST(Seq4pg, CurveAtAGivenBandwidthIsTheWeightedSmoothingSpline) {
  const Cloud cloud = gappy_cloud();
  ScriptedConsole console;
  const CloudFit r = fit(console, cloud.years, cloud.values, 9.5f);
  ASSERT_EQ(r.ncomp, 1905 - 1850 + 1);
  expect_dense_solution(r, 1.0 / sb1bw2p(console.io, 9.5f), planes().curve_y_bw, planes().curve_se_bw);
}

TEST(Seq4pg, MinimumGcvCurveIsTheWeightedSmoothingSplineOfLeastGcv) {
  const Cloud cloud = gappy_cloud();
  ScriptedConsole console;
  const CloudFit r = fit(console, cloud.years, cloud.values, 0.0f);
  ASSERT_GT(r.bw, 2.0f);
  ASSERT_LT(r.bw, 1000.0f);
  // The equivalent bandwidth carries the smoothing parameter to single precision.
  const double rho = 1.0 / sb1bw2p(console.io, r.bw);
  expect_dense_solution(r, rho, planes().curve_y_gcv, planes().curve_se_gcv);
  const Merged m = merged_points(r);
  const std::vector<double> w = testing::weights_of_dy(m.dy);
  const double at = testing::dense_smoothing_spline(m.x, m.f, w, testing::lambda_of_rho(rho)).gcv();
  for (double step : {1.2, 1.0 / 1.2}) {
    EXPECT_LT(at, testing::dense_smoothing_spline(m.x, m.f, w, testing::lambda_of_rho(rho * step)).gcv());
  }
}

TEST(Seq4pg, LimitsEndTheRunWithTheirMessage) {
  struct Case {
    int mmax, ni;
    float bw;
    std::vector<float> years;
    std::string message;
  };
  const std::string ier = "        130\n";
  const Case cases[] = {
      {kMaxPoints - 1, 10, 0.0f, {}, "\n In seq4pg mmax \xAD nmax:    1499999   1500000\n"},
      {kMaxPoints, kMaxPoints + 1, 0.0f, {}, "\n in seq4pg ni > nmax:    1500001   1500000\n"},
      {kMaxPoints, 2, 0.0f, {1990, 1991}, "\n in seq4pg ni < 3:          2         3\n"},
      {kMaxPoints, kMaxPoints, 0.0f, {}, "\n in amrep ni+1 > nmax.    1500000   1500000\n"},
      {kMaxPoints, 3, 0.0f, {1990, 1990, 1991}, "\n In cubgcv after spint ier \xAD 0:" + ier},
      {kMaxPoints, 3, 10.0f, {1990, 1990, 1991}, "\n In cugcv ier from spint is not 0:" + ier},
  };
  for (const Case& c : cases) {
    load_cloud(c.years, std::vector<float>(c.years.size(), 1.0f));
    ScriptedConsole console("\n");
    int ns = 0, ncomp = 0;
    float bw = c.bw;
    float stats[kSplineStats];
    std::vector<std::int32_t> cnt(kMaxPoints);
    const RunEnd end = console.expect_stop([&] {
      fitter().seq4pg(console.io, Release::gralvo25w, planes(), c.mmax, c.ni, kMergeTolerance, ns, cnt.data(), bw,
                      ncomp, stats);
    });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(console.out(), c.message + kNotice);
  }
}

}  // namespace
}  // namespace gralvo
