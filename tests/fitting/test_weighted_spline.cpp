/*
 * Checks the double-precision smoothing splines cubgcv, which takes var and job, and cugcv, which
 * takes a fixed smoothing parameter psb, against a dense reference fit of the same points weighted
 * from dy. The work array carries the fit's statistics out: wk[0] is P, wk[1] the residual degrees
 * of freedom, and wk[2], wk[3] and wk[5] the GCV score, mean square residual and error variance,
 * each divided by the mean dy². wk[4] is the true mean square error when var is known, and wk[6]
 * is the mean dy² itself. Further tests cover interpolation at var 0, invariance under a common
 * dy, agreement with the single-precision UnitSpline at bandwidth ten, the straight-line limit at
 * psb 0, and the messages that end a run.
 */
#include "fitting/weighted_spline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/common/dense_spline_reference.hpp"
#include "tests/fitting/expect_close.hpp"
#include "fitting/bandwidth.hpp"
#include "fitting/unit_spline.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::DenseSplineFit;
using testing::expect_close;
using testing::ScriptedConsole;

struct Points {
  std::vector<double> x, f, dy;
};

// n points with random spacings (mean about 1.4) and random dy.
Points random_points(std::mt19937& gen, int n) {
  // Gaps drawn from [0.3, 2.5] average 1.4, so n points span about 1.4(n-1) past 1950; each dy
  // lies in [0.5, 2].
  std::uniform_real_distribution<double> gap(0.3, 2.5), dev(0.5, 2.0);
  std::normal_distribution<double> noise(0.0, 0.3);
  Points p;
  double x = 1950.0;
  for (int i = 0; i < n; ++i) {
    x += gap(gen);
    p.x.push_back(x);
    p.dy.push_back(dev(gen));
    // The noise has standard deviation 0.3·dy, so a point with a larger dy is noisier, in line
    // with its smaller weight.
    p.f.push_back(2.0 + std::sin((x - 1950.0) / 4.0) + noise(gen) * p.dy.back());
  }
  return p;
}

struct Result {
  std::vector<double> y, c, se, wk;
  int ic = 0;
  double var = 0.0;
  // Column-major with leading dimension ic: for ic 12, c(2,3) sits at index 1 + 2·12 = 25.
  double coef(int i, int k) const { return c[(i - 1) + (k - 1) * ic]; }  // c(i,k), 1-based
};

Result prepare(const Points& p) {
  Result r;
  const int n = static_cast<int>(p.x.size());
  r.ic = n + 3;  // any capacity of at least n-1 will do
  r.y.assign(n, 0.0);
  // se starts at -1, so any entry the routine leaves unwritten fails the comparison.
  r.se.assign(n, -1.0);
  r.c.assign(3 * r.ic, 0.0);
  r.wk.assign(7 * (r.ic + 2), 0.0);
  return r;
}

Result run_cubgcv(Records& io, Release release, Points& p, double var, int job = 1) {
  Result r = prepare(p);
  r.var = var;
  cubgcv(io, release, p.x.data(), p.f.data(), p.dy.data(), static_cast<int>(p.x.size()), r.y.data(), r.c.data(),
         r.ic, r.var, job, r.se.data(), r.wk.data());
  return r;
}

Result run_cugcv(Records& io, Release release, double psb, Points& p) {
  Result r = prepare(p);
  r.var = 12345.0;  // not read
  cugcv(io, release, psb, p.x.data(), p.f.data(), p.dy.data(), static_cast<int>(p.x.size()), r.y.data(),
        r.c.data(), r.ic, r.var, r.se.data(), r.wk.data());
  return r;
}

double max_abs(const std::vector<double>& v) {
  double m = 0.0;
  for (double a : v) m = std::max(m, std::fabs(a));
  return m;
}

// The fit at RHO against the dense solution; the earlier release measures the
// spacings in units of their mean.
void expect_matches_dense(const Result& r, const Points& p, Release release, double rho, double known_var,
                          const std::string& what) {
  const int n = static_cast<int>(p.x.size());
  // For gralvo24 the reference divides x by the mean spacing avh, as that release does; for
  // example, n 3 with x from 1951 to 1955 gives avh 2. Other releases fit x as given, with avh 1.
  const double avh = is_gralvo24(release) ? (p.x.back() - p.x.front()) / (n - 1) : 1.0;
  std::vector<double> xs(n);
  for (int i = 0; i < n; ++i) xs[i] = p.x[i] / avh;
  DenseSplineFit d = testing::dense_smoothing_spline(xs, p.f, testing::weights_of_dy(p.dy), testing::lambda_of_rho(rho));
  // A second derivative in units of x/avh becomes one in units of x after dividing by avh², so the
  // coefficients compare directly.
  for (double& g : d.gamma) g /= avh * avh;  // second derivatives in the units of x

  double ms = 0.0;
  for (double v : p.dy) ms += v * v;
  // avdf2 is the mean of dy², so dy values of 1 and 2 give 2.5; the wk statistics are compared
  // after dividing by it.
  const double avdf2 = ms / n;
  EXPECT_NEAR(r.wk[6], avdf2, 1e-14 * avdf2) << what;
  expect_close(r.wk[1], d.residual_df, 1.0, what + " residual df");
  expect_close(r.wk[2], d.gcv() / avdf2, 0.0, what + " gcv");
  expect_close(r.wk[3], d.mean_square_residual() / avdf2, 0.0, what + " msr");
  expect_close(r.wk[5], d.error_variance() / avdf2, 0.0, what + " variance");
  if (known_var > 0.0) expect_close(r.wk[4], d.true_mse(known_var * avdf2) / avdf2, 0.0, what + " mse");
  // A known variance is used as given; otherwise the routine's own estimate in wk[5] is what its
  // standard errors rest on.
  const double variance = known_var > 0.0 ? known_var : r.wk[5];
  for (int i = 0; i < n; ++i) {
    const std::string at = what + " point " + std::to_string(i + 1);
    expect_close(r.y[i], d.g[i], max_abs(p.f), at + " value");
    // Each standard error is sqrt(variance·leverage) scaled back by that point's dy, and is
    // compared on the scale of sqrt(variance).
    expect_close(r.se[i], std::sqrt(variance * d.leverage[i]) * p.dy[i], std::sqrt(variance), at + " se");
  }
  // Coefficient k is measured against the data's scale over k mean spacings.
  const double spacing = (p.x.back() - p.x.front()) / (n - 1);
  for (int k = 1; k <= 3; ++k) {
    // With max|f| 3 and mean spacing 1.5, the scales are 2, 1.33 and 0.89 for k = 1, 2, 3.
    const double scale = max_abs(p.f) / std::pow(spacing, k);
    for (int i = 1; i <= n - 1; ++i)
      expect_close(r.coef(i, k), d.coefficient(p.x, i - 1, k), scale,
                   what + " c(" + std::to_string(i) + "," + std::to_string(k) + ")");
  }
}

void expect_dy_restored(const Points& p, const std::vector<double>& dy, const std::string& what) {
  // dy must come back as it went in, within a relative 4e-16, which is just under two double
  // epsilons.
  for (std::size_t i = 0; i < dy.size(); ++i) EXPECT_NEAR(p.dy[i], dy[i], 4e-16 * dy[i]) << what;
}

TEST(WeightedSpline, MatchesTheDenseSolution) {
  ScriptedConsole console;
  std::mt19937 gen(1234);
  for (Release release : {Release::gralvo25w, Release::gralvo24}) {
    for (int n : {3, 4, 9, 17, 30}) {
      // Each release and n draws fresh points from the one seeded generator; all the psb and var
      // runs below then reuse those points.
      Points p = random_points(gen, n);
      const std::vector<double> dy = p.dy;
      const std::string base = std::string(is_gralvo24(release) ? "24" : "25w") + " n " + std::to_string(n);
      // psb values of 24, 0.5 and 0.002 give the reference rho values of 1/24, 2 and 500.
      for (double psb : {24.0, 0.5, 0.002}) {
        const std::string what = base + " psb " + std::to_string(psb);
        const Result r = run_cugcv(console.io, release, psb, p);
        expect_matches_dense(r, p, release, 1.0 / psb, -1.0, what);
        EXPECT_EQ(r.var, r.wk[5]) << what;
        expect_dy_restored(p, dy, what);
      }
      for (double var : {-1.0, 0.05}) {
        const std::string what = base + " var " + std::to_string(var);
        const Result r = run_cubgcv(console.io, release, p, var);
        // RHO from P; P = 1 is the straight-line limit (RHO of 2^53 or more).
        const double rho = r.wk[0] == 1.0 ? 1e20 : r.wk[0] / (1.0 - r.wk[0]);
        expect_matches_dense(r, p, release, rho, var, what);
        // A negative var asks for an estimate and gets wk[5] back; a known 0.05 comes back
        // unchanged.
        EXPECT_EQ(r.var, var < 0.0 ? r.wk[5] : var) << what;
        expect_dy_restored(p, dy, what);
      }
    }
  }
}

TEST(WeightedSpline, ZeroVarianceInterpolates) {
  ScriptedConsole console;
  std::mt19937 gen(5);
  Points p = random_points(gen, 12);
  const Result r = run_cubgcv(console.io, Release::gralvo25w, p, 0.0);
  // With var 0 the fit passes through every point exactly, every standard error is 0, and P in
  // wk[0] is 0.
  EXPECT_EQ(r.y, p.f);
  EXPECT_EQ(r.se, std::vector<double>(12, 0.0));
  EXPECT_EQ(r.var, 0.0);
  EXPECT_EQ(r.wk[0], 0.0);
  // The coefficients reproduce the next point.
  for (int i = 1; i < 12; ++i) {
    const double h = p.x[i] - p.x[i - 1];
    // Horner form of y + c1·h + c2·h² + c3·h³ over interval i, which has width h.
    EXPECT_NEAR(r.y[i - 1] + ((r.coef(i, 3) * h + r.coef(i, 2)) * h + r.coef(i, 1)) * h, p.f[i], 1e-12);
  }
}

TEST(WeightedSpline, EqualDeviationsFitAsUnitOnes) {
  ScriptedConsole console;
  std::mt19937 gen(9);
  Points unit = random_points(gen, 25);
  unit.dy.assign(25, 1.0);
  Points scaled = unit;
  scaled.dy.assign(25, 2.5);
  for (bool search : {true, false}) {
    const Result a = search ? run_cubgcv(console.io, Release::gralvo25w, unit, -1.0)
                            : run_cugcv(console.io, Release::gralvo25w, 0.3, unit);
    const Result b = search ? run_cubgcv(console.io, Release::gralvo25w, scaled, -1.0)
                            : run_cugcv(console.io, Release::gralvo25w, 0.3, scaled);
    // The same f with every dy at 2.5 gives wk[6] = 2.5² = 6.25, and the fit itself must not
    // change.
    EXPECT_EQ(b.wk[6], 6.25);
    EXPECT_EQ(a.wk[6], 1.0);
    EXPECT_NEAR(b.wk[0], a.wk[0], 1e-12);
    for (int i = 0; i < 25; ++i) {
      EXPECT_NEAR(b.y[i], a.y[i], 1e-12);
      EXPECT_NEAR(b.se[i], a.se[i], 1e-12);
    }
    // The residuals are the same but measured against a dy² of 6.25, so var shrinks by that
    // factor. Then se = sqrt(var·leverage)·dy gives sqrt(var/6.25)·2.5 = sqrt(var), so the
    // standard errors match.
    EXPECT_NEAR(b.var * 6.25, a.var, 1e-12);
  }
}

TEST(WeightedSpline, AtBandwidthTenFollowsTheUnitSpline) {
  ScriptedConsole console;
  constexpr int n = 400;
  // The arrays are sized to the unit spline's full capacity; only the first 400 entries hold data.
  std::vector<float> values(UnitSpline::kMaxValues, 0.0f), ys(UnitSpline::kMaxValues), se(UnitSpline::kMaxValues);
  Points p;
  for (int i = 1; i <= n; ++i) {
    values[i - 1] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / 10.0) + 0.01 * i + std::cos(i / 17.0));
    p.x.push_back(i);
    p.f.push_back(values[i - 1]);
    p.dy.push_back(1.0);
  }
  UnitSpline spline;
  int ibw = 10;
  float var = -1.0f;
  spline.cgcv1(console.io, Release::gralvo25w, UnitSpline::kMaxValues, n, values.data(), ys.data(), ibw, var,
               se.data());
  // The psb that sb1bw2p returns for bandwidth 10 must make cugcv reproduce cgcv1 run with ibw 10.
  const Result r = run_cugcv(console.io, Release::gralvo25w, sb1bw2p(console.io, 10.0f), p);
  // The unit spline's spacing band holds 4/3 and 1/3 in single precision: the
  // two fits agree to that precision, not to double precision.
  double largest = 0.0;
  for (int i = 0; i < n; ++i) {
    const double diff = std::fabs(r.y[i] - spline.fitted_values()[i]);
    largest = std::max(largest, diff);
    EXPECT_LT(diff, 1e-6) << i + 1;
    EXPECT_NEAR(r.se[i], spline.standard_errors()[i], 1e-6 * spline.standard_errors()[i]) << i + 1;
  }
  EXPECT_GT(largest, 1e-12);
  EXPECT_NEAR(r.wk[1], spline.stat()[1], 1e-6 * spline.stat()[1]);
  EXPECT_NEAR(r.wk[2], spline.stat()[2], 1e-6 * spline.stat()[2]);
}

TEST(WeightedSpline, ZeroParameterFitsTheWeightedStraightLine) {
  ScriptedConsole console;
  std::mt19937 gen(11);
  Points p = random_points(gen, 20);
  const Result r = run_cugcv(console.io, Release::gralvo25w, 0.0, p);  // RHO = 1/0
  double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = 0; i < 20; ++i) {
    // Weights are 1/dy², and x is measured from x[0] so that the sums are not dominated by values
    // near 1950.
    const double w = 1.0 / (p.dy[i] * p.dy[i]), x = p.x[i] - p.x[0];
    sw += w;
    sx += w * x;
    sy += w * p.f[i];
    sxx += w * x * x;
    sxy += w * x * p.f[i];
  }
  const double slope = (sw * sxy - sx * sy) / (sw * sxx - sx * sx);
  const double intercept = (sy - slope * sx) / sw;
  EXPECT_EQ(r.wk[0], 1.0);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(r.y[i], intercept + slope * (p.x[i] - p.x[0]), 1e-9) << i + 1;
  // Twenty points less the two parameters of a line leave 18 residual degrees of freedom, and
  // wk[0] of 1 is P at the straight-line limit.
  EXPECT_NEAR(r.wk[1], 18.0, 1e-9);
}

TEST(WeightedSpline, FailuresEndTheRun) {
  constexpr const char* kPause = "This should not happen. Press RETURN to stop. Call the nearest programmer.\n";
  enum class Routine { cubgcv, cugcv };
  struct Case {
    Routine routine;
    int n;
    int ic;
    int job;
    bool equal_x;  // points 2 and 3 at the same x
    bool zero_dy;  // point 1 with dy 0
    const char* message;
  };
  // Earlier rows keep faults that later rows drop, so each message shows which check wins; for
  // example, a bad job is reported even though the same points with job 1 fail in spint.
  const Case cases[] = {
      {Routine::cubgcv, 10, 10, 2, false, false, "\n In cubgcv job \xAD" " 0 or 1:          2\n"},
      {Routine::cubgcv, 2, 0, -1, true, true, "\n In cubgcv job \xAD" " 0 or 1:         -1\n"},
      {Routine::cubgcv, 2, 0, 1, true, true, "\n In cubgcv after spint ier \xAD" " 0:        130\n"},
      {Routine::cubgcv, 10, 8, 1, true, true, "\n In cubgcv after spint ier \xAD" " 0:        129\n"},
      {Routine::cubgcv, 10, 9, 0, true, true, "\n In cubgcv after spint ier \xAD" " 0:        131\n"},
      {Routine::cubgcv, 10, 9, 1, false, true, "\n In cubgcv after spint ier \xAD" " 0:        132\n"},
      {Routine::cugcv, 2, 0, 0, true, true, "\n In cugcv ier from spint is not 0:        130\n"},
      {Routine::cugcv, 10, 8, 0, true, true, "\n In cugcv ier from spint is not 0:        129\n"},
      {Routine::cugcv, 10, 9, 0, true, true, "\n In cugcv ier from spint is not 0:        131\n"},
      {Routine::cugcv, 10, 9, 0, false, true, "\n In cugcv ier from spint is not 0:        132\n"},
  };
  for (const Case& c : cases) {
    Points p;
    for (int i = 1; i <= c.n; ++i) {
      // With equal_x, x runs 1, 2, 2, 3, ..., putting points 2 and 3 both at 2.
      p.x.push_back(c.equal_x && i >= 3 ? i - 1 : i);
      p.f.push_back(i * i);
      p.dy.push_back(c.zero_dy && i == 1 ? 0.0 : 1.0);
    }
    // c gets at least three entries so that an ic of 0 still gives a valid pointer; wk follows the
    // 7·(ic+2) sizing of prepare.
    std::vector<double> y(c.n), se(c.n), cc(3 * std::max(c.ic, 1)), wk(7 * (c.ic + 2));
    double var = -1.0;
    ScriptedConsole script("\n");
    const RunEnd end = script.expect_stop([&] {
      if (c.routine == Routine::cubgcv)
        cubgcv(script.io, Release::gralvo25w, p.x.data(), p.f.data(), p.dy.data(), c.n, y.data(), cc.data(), c.ic,
               var, c.job, se.data(), wk.data());
      else
        cugcv(script.io, Release::gralvo25w, 0.5, p.x.data(), p.f.data(), p.dy.data(), c.n, y.data(), cc.data(),
              c.ic, var, se.data(), wk.data());
    });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(script.out(), std::string(c.message) + kPause) << c.message;
  }
}

}  // namespace
}  // namespace gralvo
