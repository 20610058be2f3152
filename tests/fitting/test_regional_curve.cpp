// The regional curve's numbers on small hand-made loads: the means by cambial
// age, the bandwidth of a jdt answer over the age span, the fit through the
// means, the check of the curve against zero and the stored indices.
#include "fitting/regional_curve.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/common/hand_made_load.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using Series = testing::HandMadeSeries;

// A load of the given series, with the cambial ages and the age span filled
// in as the load summary leaves them.
struct Load : testing::HandMadeLoad {
  explicit Load(const std::vector<Series>& series, Release release = Release::gralvo25w)
      : HandMadeLoad(series, release) {
    state.agemin = 3000;
    state.agemax = -9999;
    for (int k = 1; k <= state.series_count; ++k) {
      SeriesRecord& r = store.record(k);
      r.first_age = r.pith_offset + 1;
      r.last_age = r.pith_offset + r.ring_count;
      state.agemin = std::min(state.agemin, r.first_age);
      state.agemax = std::max(state.agemax, r.last_age);
    }
  }
  std::vector<int> entries() const {
    std::vector<int> e;
    for (int k = 1; k <= state.series_count; ++k) {
      const SeriesRecord& r = store.record(k);
      for (int pos = r.first_index; pos <= r.last_index; ++pos) e.push_back(store.entry(pos));
    }
    return e;
  }
};

TEST(RegionalCurveFit, MeansByCambialAgeOverAllSeriesInTheirUnits) {
  // Ages 1..7: the first series at ages 1-3 in hundredths, the second at
  // ages 1-2 in thousandths, the third at ages 6-7 (pith offset 5), so
  // ages 4 and 5 carry no rings.
  Load load({{{120, 60, 30}, 100}, {{800, 400}, 1000}, {{50, 70}, 100, 5}});
  RegionalCurveFit fit;
  fit.take_means(load.store, load.state);
  ASSERT_EQ(fit.age_count(), 7);
  const std::vector<float> expected{1.00f, 0.50f, 0.30f, 0.0f, 0.0f, 0.50f, 0.70f};
  EXPECT_EQ(std::vector<float>(fit.means().begin(), fit.means().end()), expected);
  for (int age = 1; age <= 7; ++age) EXPECT_EQ(load.state.x[age - 1], expected[age - 1]) << age;
}

TEST(RegionalCurveFit, BandwidthOfAnAnswerOverTheAgeSpan) {
  struct Case {
    int ages, jdt, value;
    bool raised;
  };
  const Case cases[] = {
      {287, -10, 29, false},  // 28.7 ages
      {20, 1, 2, true},       // below the least bandwidth
      {14, -10, 2, true},     // 1.4 ages round to 1
      {25, -10, 3, false},    // 2.5 goes away from zero
      {20, 0, -1, false},     // minimum GCV: never raised
      {20, 32, 32, false},    // wider than the span is allowed
  };
  for (const Case& c : cases) {
    Load load({{std::vector<int>(c.ages, 100)}});
    RegionalCurveFit fit;
    fit.take_means(load.store, load.state);
    const CurveBandwidth bw = fit.bandwidth(c.jdt);
    EXPECT_EQ(bw.value, c.value) << c.ages << " ages, jdt " << c.jdt;
    EXPECT_EQ(bw.raised, c.raised) << c.ages << " ages, jdt " << c.jdt;
  }
}

TEST(RegionalCurveFit, CurveThroughTheMeansNotThroughTheWorkArrays) {
  // Means on a straight line: every smoothing spline reproduces it. Between
  // the fits the display writes its plot coordinates into the work arrays;
  // a refit still goes through the means taken at the start.
  std::vector<int> a, b;
  for (int age = 1; age <= 30; ++age) {
    a.push_back(300 - 5 * age + 10);
    b.push_back(300 - 5 * age - 10);
  }
  Load load({{a}, {b}});
  RegionalCurveFit fit;
  fit.take_means(load.store, load.state);
  for (int bandwidth : {4, -1}) {
    testing::ScriptedConsole console;
    load.state.spline_bandwidth = bandwidth;
    fit.fit(console.io, Release::gralvo25w, load.state);
    for (int age = 1; age <= 30; ++age) {
      EXPECT_NEAR(load.state.rcs_curve[age - 1], 3.0f - 0.05f * age, 2e-5f)
          << "bandwidth " << bandwidth << ", age " << age;
    }
    std::fill(load.state.x.begin(), load.state.x.end(), 7.0f);
    std::fill(load.state.spl.begin(), load.state.spl.end(), 7.0f);
  }
  EXPECT_GE(load.state.spline_bandwidth, 2);  // the equivalent bandwidth of the minimum-GCV fit
  EXPECT_FLOAT_EQ(fit.means()[0], 2.95f);
}

TEST(RegionalCurveFit, FewerThanThreeAgesStopTheRun) {
  Load load({{{100, 90}}});
  RegionalCurveFit fit;
  fit.take_means(load.store, load.state);
  testing::ScriptedConsole console;
  load.state.spline_bandwidth = 2;
  console.expect_stop([&] { fit.fit(console.io, Release::gralvo25w, load.state); });
  EXPECT_NE(console.out().find("n < 3:          2"), std::string::npos) << console.out();
}

TEST(RegionalCurveFit, CheckFindsAgesWithRingsWhereTheCurveIsNotAboveZero) {
  // Ages 1..5; age 4 carries no rings and its mean is 0; the mean at age 5
  // is 0 (a ring of width 0).
  Load load({{{100, 80, 60}, 100}, {{0}, 100, 4}});
  struct Case {
    std::vector<float> curve;
    std::vector<int> ages, mean_ages;
  };
  const Case cases[] = {
      {{1.0f, 0.8f, 0.6f, 0.4f, 0.2f}, {}, {}},
      {{1.0f, 0.8f, 0.6f, -0.1f, 0.2f}, {}, {}},             // no rings at age 4
      {{1.0f, 0.8f, 0.0f, 0.1f, 0.2f}, {3}, {}},             // another bandwidth may help
      {{1.0f, -0.5f, -0.2f, 0.1f, 0.2f}, {2, 3}, {}},
      {{1.0f, 0.8f, -0.1f, 0.1f, 0.0f}, {3, 5}, {5}},        // the mean is 0 at age 5
  };
  RegionalCurveFit fit;
  fit.take_means(load.store, load.state);
  for (const Case& c : cases) {
    std::copy(c.curve.begin(), c.curve.end(), load.state.rcs_curve.begin());
    const CurveCheck check = fit.check(load.state);
    EXPECT_EQ(check.ages, c.ages) << "curve at age 3: " << c.curve[2];
    EXPECT_EQ(check.mean_ages, c.mean_ages) << "curve at age 3: " << c.curve[2];
    EXPECT_EQ(check.positive(), c.ages.empty());
    EXPECT_EQ(check.hopeless(), !c.mean_ages.empty());
  }
}

TEST(RegionalCurveFit, IndicesAreRatiosToTheCurveTruncatedInEachSeriesUnits) {
  // Ages 2..4 (pith offset 1 for both); the curve is 0.50, 0.25, 10.0.
  Load load({{{75, 25, 987}, 100, 1}, {{750, 100, 5}, 1000, 1}});
  RegionalCurveFit fit;
  fit.take_means(load.store, load.state);
  load.state.rcs_curve[0] = 0.50f;
  load.state.rcs_curve[1] = 0.25f;
  load.state.rcs_curve[2] = 10.0f;
  testing::ScriptedConsole console;
  fit.form_indices(console.io, load.store, load.state);
  // 0.75/0.50 = 1.50; 9.87/10 = 0.987 is stored as 98 and as 0 in
  // thousandths for 0.005/10.
  EXPECT_EQ(load.entries(), (std::vector<int>{150, 100, 98, 1500, 400, 0}));
  EXPECT_FLOAT_EQ(load.state.ymin, 0.0005f);  // from the unrounded ratios
  EXPECT_FLOAT_EQ(load.state.ymax, 1.5f);
  EXPECT_EQ(load.state.spl[1], 0.50f);  // the curve by the cambial age itself
  EXPECT_EQ(console.out(), "");
}

TEST(RegionalCurveFit, AnIndexTheNarrowStoreCannotHoldEndsTheRun) {
  Load load({{{100, 100, 100}, 100}}, Release::gralvo24);
  RegionalCurveFit fit;
  fit.take_means(load.store, load.state);
  load.state.rcs_curve.fill(1.0f / 512.0f);  // indices of 512, stored as 51200
  testing::ScriptedConsole console;
  console.expect_stop([&] { fit.form_indices(console.io, load.store, load.state); });
  EXPECT_NE(console.out().find("The radius       1 has an index of 51200 units, which the"), std::string::npos)
      << console.out();
}

}  // namespace
}  // namespace gralvo
