/*
 * Tests the smoothing spline that cgcv1 fits to values at unit spacing. It covers the response at
 * a fixed bandwidth, exact lines, agreement with a dense reference solution, the GCV and
 * known-variance searches ending at a minimum, the write-back of the equivalent bandwidth, the
 * straight-line limit and the limits that end the run. The fixture's fit copies the data into a
 * buffer of kIc values, fills the outputs with -99 so unwritten entries show, calls cgcv1 and
 * trims the outputs to n. After each call the spline object keeps rho, the stat array, the
 * double-precision fitted values and standard errors, and the fit count, which the checks read.
 */
#include "fitting/unit_spline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/common/dense_spline_reference.hpp"
#include "tests/fitting/expect_close.hpp"
#include "fitting/bandwidth.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::DenseSplineFit;
using testing::expect_close;
using testing::ScriptedConsole;

// The capacity passed as ic; with a search, cgcv1 stops unless ic equals its own limit, as
// LimitsEndTheRun shows.
constexpr int kIc = UnitSpline::kMaxValues;

// One call's results: fitted values and standard errors, plus ibw and var, which go in as requests
// and come back as cgcv1 leaves them.
struct UnitFit {
  std::vector<float> ys;
  std::vector<float> se;
  int ibw = 0;
  float var = 0.0f;
};

class UnitSplineTest : public ::testing::Test {
 protected:
  // A var below 0 leaves the error variance unknown, so a search uses GCV; a var of 0 or more is
  // taken as a known variance.
  UnitFit fit(const std::vector<float>& y, int ibw, float var = -1.0f) {
    std::vector<float> values(kIc, 0.0f);
    std::copy(y.begin(), y.end(), values.begin());
    UnitFit out{std::vector<float>(kIc, -99.0f), std::vector<float>(kIc, -99.0f), ibw, var};
    spline.cgcv1(console.io, Release::gralvo25w, kIc, static_cast<int>(y.size()), values.data(), out.ys.data(),
                 out.ibw, out.var, out.se.data());
    out.ys.resize(y.size());
    out.se.resize(y.size());
    return out;
  }

  ScriptedConsole console;
  UnitSpline spline;
};

// A bandwidth of 10 on a sine of period 10 passes half its amplitude in the interior, within 2e-6,
// from a single fit.
TEST_F(UnitSplineTest, SineOfPeriodTenAtBandwidthTenKeepsHalfItsAmplitude) {
  std::vector<float> y(400);
  for (int i = 1; i <= 400; ++i) y[i - 1] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / 10.0));
  const UnitFit f = fit(y, 10);
  EXPECT_EQ(f.ibw, 10);
  EXPECT_EQ(spline.fit_count(), 1);
  for (int i = 50; i <= 350; ++i) ASSERT_NEAR(f.ys[i - 1], 0.5f * y[i - 1], 2e-6) << "x " << i;
  // Near the ends the fit follows the data more closely than in the middle.
  EXPECT_GT(std::fabs(f.ys[1] - 0.5f * y[1]), 1e-3);
}

TEST_F(UnitSplineTest, ExactLinesAreReturnedAsTheyAre) {
  std::vector<float> constant(50, 7.25f);
  std::vector<float> progression(40);
  for (int i = 0; i < 40; ++i) progression[i] = static_cast<float>(1 + 2 * i);
  for (const auto* y : {&constant, &progression}) {
    // ibw -1 asks for the equivalent bandwidth back and gets 2, the least allowed; ibw 0 searches
    // without writing a bandwidth back.
    for (const auto& [ibw_in, ibw_out] : {std::pair{-1, 2}, std::pair{0, 0}}) {
      const UnitFit f = fit(*y, ibw_in, -1.0f);
      EXPECT_EQ(spline.fit_count(), 55);  // the halving runs down to RHO = 2^-53, where P is 0
      EXPECT_EQ(spline.rho(), std::ldexp(1.0, -53));
      EXPECT_EQ(f.ys, *y);
      EXPECT_EQ(f.var, 0.0f);
      EXPECT_EQ(f.se, std::vector<float>(y->size(), 0.0f));
      EXPECT_EQ(f.ibw, ibw_out);
    }
  }
}

// The least-squares straight line through y at x = 1..n.
std::vector<double> straight_line(const std::vector<float>& y) {
  const double n = static_cast<double>(y.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double x = static_cast<double>(i + 1);
    sx += x;
    sy += y[i];
    sxx += x * x;
    sxy += x * y[i];
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double intercept = (sy - slope * sx) / n;
  std::vector<double> line(y.size());
  for (std::size_t i = 0; i < y.size(); ++i) line[i] = intercept + slope * static_cast<double>(i + 1);
  return line;
}

// The fit against the dense solution at the same smoothing parameter, with the
// spacing band the unit fit is defined with.
void expect_matches_dense(const UnitSpline& spline, const UnitFit& f, const std::vector<float>& y,
                          const std::string& what) {
  const std::size_t n = y.size();
  std::vector<double> x(n), yd(y.begin(), y.end()), w(n, 1.0);
  for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i + 1);
  // Dividing in float before widening gives the band the float rounding of 4/3 and 1/3.
  const testing::SpacingBand band{static_cast<double>(4.0f / 3.0f) / 2.0, static_cast<double>(1.0f / 3.0f) / 2.0};
  // The reference is solved at the lambda that corresponds to the rho the unit fit ended at.
  const DenseSplineFit d = testing::dense_smoothing_spline(x, yd, w, testing::lambda_of_rho(spline.rho()), band);
  const auto stat = spline.stat();
  double scale = 0.0;
  for (float v : y) scale = std::max(scale, static_cast<double>(std::fabs(v)));
  for (std::size_t i = 0; i < n; ++i) {
    expect_close(spline.fitted_values()[i], d.g[i], scale, what + " value " + std::to_string(i + 1));
    EXPECT_EQ(f.ys[i], static_cast<float>(spline.fitted_values()[i]));
    // Each standard error is the square root of the estimated variance times that point's
    // leverage, compared on the scale of the root variance.
    const double se = std::sqrt(stat[5] * d.leverage[i]);
    expect_close(spline.standard_errors()[i], se, std::sqrt(stat[5]), what + " se " + std::to_string(i + 1));
  }
  // stat[1], stat[2], stat[3] and stat[5] hold the residual degrees of freedom, GCV, mean square
  // residual and error variance.
  expect_close(stat[1], d.residual_df, 1.0, what + " residual df");
  expect_close(stat[2], d.gcv(), 0.0, what + " gcv");
  expect_close(stat[3], d.mean_square_residual(), 0.0, what + " msr");
  expect_close(stat[5], d.error_variance(), 0.0, what + " variance");
  EXPECT_EQ(f.var, static_cast<float>(stat[5])) << what;
}

TEST_F(UnitSplineTest, MatchesTheDenseSolution) {
  std::mt19937 gen(20240611);
  std::normal_distribution<double> noise(0.0, 0.3);
  for (int n : {3, 4, 8, 17, 30}) {
    std::vector<float> y(n);
    for (int i = 1; i <= n; ++i) y[i - 1] = static_cast<float>(1.0 + 0.05 * i + std::sin(i / 3.0) + noise(gen));
    struct Mode {
      int ibw;
      float var;
    };
    // Fixed bandwidths 2, 7 and 1000, a GCV search, and a search with the known variance 0.09,
    // which is the square of the noise's 0.3.
    for (const Mode m : {Mode{2, -1.0f}, Mode{7, -1.0f}, Mode{1000, -1.0f}, Mode{0, -1.0f}, Mode{0, 0.09f}}) {
      const std::string what = "n " + std::to_string(n) + " ibw " + std::to_string(m.ibw) + " var " +
                               std::to_string(m.var);
      const UnitFit f = fit(y, m.ibw, m.var);
      expect_matches_dense(spline, f, y, what);
      if (m.ibw > 0) {
        // At a fixed bandwidth, rho is exactly the reciprocal of sb1bw2p at that bandwidth.
        EXPECT_EQ(spline.rho(), 1.0 / sb1bw2p(console.io, static_cast<float>(m.ibw))) << what;
        continue;
      }
      // A search that ended inside (0, 1) for P stands at a minimum of its
      // criterion (GCV, or the estimated true mean square error for a known
      // variance), unless it wandered where the criterion is flat to rounding.
      if (spline.stat()[0] <= 0.0 || spline.rho() > 1e12) continue;
      std::vector<double> x(n), yd(y.begin(), y.end()), w(n, 1.0);
      for (int i = 0; i < n; ++i) x[i] = i + 1;
      const testing::SpacingBand band{static_cast<double>(4.0f / 3.0f) / 2.0,
                                      static_cast<double>(1.0f / 3.0f) / 2.0};
      auto criterion = [&](double rho) {
        const DenseSplineFit d = testing::dense_smoothing_spline(x, yd, w, testing::lambda_of_rho(rho), band);
        return m.var < 0.0f ? d.gcv() : d.true_mse(m.var);
      };
      // The criterion at the chosen rho must match the value stored in stat, and moving rho 2%
      // either way must not lower it beyond a relative 1e-12.
      const double at = criterion(spline.rho());
      EXPECT_NEAR(at, spline.stat()[m.var < 0.0f ? 2 : 4], 1e-9 * at) << what;
      EXPECT_GE(criterion(spline.rho() * 1.02), at * (1 - 1e-12)) << what;
      EXPECT_GE(criterion(spline.rho() / 1.02), at * (1 - 1e-12)) << what;
    }
  }
}

TEST_F(UnitSplineTest, EquivalentBandwidthIsWrittenBackOnlyWhenAsked) {
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0.0, 0.2);
  std::vector<float> y(120);
  for (int i = 1; i <= 120; ++i) y[i - 1] = static_cast<float>(std::sin(i / 12.0) + noise(gen));
  const UnitFit quiet = fit(y, 0);
  // The fit's p is recovered from stat[0] as (1 - s) / s.
  const double p = (1.0 - spline.stat()[0]) / spline.stat()[0];
  const UnitFit told = fit(y, -1);
  EXPECT_EQ(quiet.ibw, 0);
  EXPECT_EQ(told.ys, quiet.ys);
  EXPECT_EQ(told.se, quiet.se);
  // The bandwidth written back is the one nearest to the fit's p.
  ASSERT_GT(told.ibw, 2);
  // Requiring p to lie between sb1bw2p at ibw - 0.5 and at ibw + 0.5, the larger at the smaller
  // bandwidth, makes ibw the nearest integer.
  EXPECT_GE(sb1bw2p(console.io, told.ibw - 0.5f), p);
  EXPECT_LE(sb1bw2p(console.io, told.ibw + 0.5f), p);
}

TEST_F(UnitSplineTest, StraightLineFits) {
  std::mt19937 gen(3);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::vector<float> y(60);
  for (int i = 1; i <= 60; ++i) y[i - 1] = static_cast<float>(0.1 * i + noise(gen));

  // A bandwidth beyond what double precision can tell from a straight line.
  const UnitFit huge = fit(y, INT_MAX);
  const std::vector<double> line = straight_line(y);
  for (int i = 0; i < 60; ++i) ASSERT_NEAR(spline.fitted_values()[i], line[i], 1e-9) << i + 1;
  EXPECT_EQ(spline.stat()[0], 1.0);
  EXPECT_TRUE(std::isfinite(huge.var));

  // With a known error variance this large the estimated true mean square
  // error is 0 for every smooth enough fit: the search runs out at the straight
  // line, whose bandwidth written back is the largest integer.
  const UnitFit known = fit(y, -1, 100.0f);
  EXPECT_EQ(spline.stat()[0], 1.0);
  EXPECT_EQ(spline.stat()[4], 0.0);
  EXPECT_EQ(known.ibw, INT_MAX);
  // The known-variance search lands on the same fitted values as the huge bandwidth.
  EXPECT_EQ(known.ys, huge.ys);
}

// Each limit writes its message and then the pause line, waits for a line and ends the run with
// status 0. With a fixed bandwidth the limit reported is ic itself, so n 3001 is checked against
// 3000; a search requires ic to be the 2100 the message shows.
TEST_F(UnitSplineTest, LimitsEndTheRun) {
  constexpr const char* kPause = "This should not happen. Press RETURN to stop. Call the nearest programmer.\n";
  struct Case {
    int ic;
    int n;
    int ibw;
    const char* message;
  };
  const Case cases[] = {
      {2100, 2, -1, "\n in cgcv1 n < 3:          2\n"},
      {2100, 2101, -1, "\n in cgcv1 n > nmax:       2101      2100\n"},
      {3000, 100, -1, "\n in cgcv1 ic <> nmax:       2100      3000\n"},
      {3000, 3001, 10, "\n in cgcv1 n > nmax:       3001      3000\n"},
      {2100, 50, 1, "\n In sb1bw2p bw < 2.\n"},
  };
  std::vector<float> y(3001, 1.0f), ys(3001), se(3001);
  for (const Case& c : cases) {
    ScriptedConsole script("\n");
    int ibw = c.ibw;
    float var = -1.0f;
    const RunEnd end = script.expect_stop(
        [&] { spline.cgcv1(script.io, Release::gralvo25w, c.ic, c.n, y.data(), ys.data(), ibw, var, se.data()); });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(script.out(), std::string(c.message) + kPause);
  }
}

}  // namespace
}  // namespace gralvo
