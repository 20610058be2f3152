#include "fitting/unit_spline.hpp"

#include <climits>
#include <cmath>

#include "fitting/bandwidth.hpp"
#include "records/rounding.hpp"
#include "records/stop_run.hpp"

namespace gralvo {

using namespace spline_core;

namespace {

// The knot-spacing band of unit spacing, 4/3 and 1/3 rounded to single
// precision and held in double (the fits are defined with these values).
constexpr double FTHRDS = static_cast<double>(4.0f / 3.0f);
constexpr double ATHRD = static_cast<double>(1.0f / 3.0f);

constexpr StopClosing kNonoPause = StopClosing::pause(StopPause::nono);

}  // namespace

UnitSpline::UnitSpline()
    : yd_(kMaxValues, 0.0),
      a_(kMaxValues, 0.0),
      c_(3 * kMaxValues, 0.0),
      r_(3 * kBand, 0.0),
      t_(2 * kBand, 0.0),
      u_(kBand, 0.0),
      v_(kBand, 0.0),
      sed_(kMaxValues, 0.0),
      bands_{r_.data(), t_.data(), u_.data(), v_.data(), kBand, c_.data(), kMaxValues, a_.data()} {}

void UnitSpline::cgcv1(Records& io, Release release, int ic, int n, const float* y, float* ys, int& ibw, float& var,
                       float* se) {
  if (n < 3) {
    static const Layout kFew("(/1x,'in cgcv1 n < 3: ',i10)");
    stop_run(io, kFew, {n}, kProgrammerPause);
  }
  if (n > ic) {
    static const Layout kMany("(/1x,'in cgcv1 n > nmax: ',2i10)");
    stop_run(io, kMany, {n, ic}, kProgrammerPause);
  }
  if (ic != kMaxValues) {
    static const Layout kCapacity("(/1x,'in cgcv1 ic <> nmax: ',2i10)");
    stop_run(io, kCapacity, {kMaxValues, ic}, kProgrammerPause);
  }

  n_ = n;
  fits_ = 0;
  for (int i = 0; i < n; ++i) yd_[i] = y[i];
  var_ = var;

  spint1(io, n, ic);

  if (ibw > 0) {
    const double p = sb1bw2p(io, static_cast<float>(ibw));
    spfit1(n, ONE / p);
  } else {
    minimise([&](double rho) { return spfit1(n, rho); }, fit_);
  }

  spcof1(n);
  var_ = fit_.stat[5];
  sperr1(n);

  if (ibw < 0) {
    // The equivalent bandwidth of the fit found. An interpolating fit (P = 0)
    // gives p = +inf and so the least bandwidth, 2.
    const double p = (ONE - fit_.stat[0]) / fit_.stat[0];
    if (p >= 24.0) {
      ibw = 2;
    } else if (p > 0.0) {
      ibw = nearest_int(sb1p2bw(io, release, p));
    } else {
      // A straight line (P = 1) is smoother than any finite bandwidth: it gets
      // the largest bandwidth an integer holds. Fitting again at this
      // bandwidth gives the straight line once more.
      ibw = INT_MAX;
    }
  }

  var = static_cast<float>(fit_.stat[5]);
  for (int i = 0; i < n; ++i) {
    ys[i] = static_cast<float>(a_[i]);
    se[i] = static_cast<float>(sed_[i]);
  }
}

// Second differences of the data into A, the bands of the second-difference
// operator (R) and of the spacing matrix (T), and C = R'R.
void UnitSpline::spint1(Records& io, int n, int ic) {
  if (n < 3) {
    static const Layout kFew("(/1x,'in spint1 n < 3: ',i10)");
    stop_run(io, kFew, {n}, kNonoPause);
  }
  if (n > ic) {
    static const Layout kMany("(/1x,'in spint1 n > nmax: ',2i10)");
    stop_run(io, kMany, {n, ic}, kNonoPause);
  }
  const Bands& b = bands_;
  double f = yd_[1] - yd_[0];
  for (int i = 2; i <= n - 1; ++i) {
    const double e = f;
    f = yd_[i] - yd_[i - 1];
    b.A(i) = f - e;
    b.T(i, 1) = FTHRDS;
    b.T(i, 2) = ATHRD;
    b.R(i, 3) = ONE;
    b.R(i, 1) = ONE;
    b.R(i, 2) = -TWO;
  }
  b.R(n, 2) = ZERO;
  b.R(n, 3) = ZERO;
  b.R(n + 1, 3) = ZERO;
  square_band(b, n);
}

double UnitSpline::spfit1(int n, double rho) {
  ++fits_;
  rho_ = rho;
  return fit_at(bands_, n, rho, var_, fit_, [](const Bands& b, int m) {
    double e = ZERO;
    double h = ZERO;
    for (int i = 1; i <= m - 1; ++i) {
      const double g = h;
      h = b.U(i + 1) - b.U(i);
      b.V(i) = h - g;
      e = e + b.V(i) * b.V(i);
    }
    b.V(m) = -h;
    return e + b.V(m) * b.V(m);
  });
}

// Standard errors of the fitted values from the bands of the inverse.
void UnitSpline::sperr1(int n) {
  const Bands& b = bands_;
  const double p = fit_.p;
  sed_[0] = ONE - p * b.R(2, 1);
  b.R(1, 1) = ZERO;
  b.R(1, 2) = ZERO;
  b.R(1, 3) = ZERO;
  for (int i = 2; i <= n - 1; ++i) {
    const double f1 = b.R(i - 1, 1) - TWO * b.R(i - 1, 2) + b.R(i - 1, 3);
    const double g1 = b.R(i - 1, 2) - TWO * b.R(i, 1) + b.R(i, 2);
    const double h1 = b.R(i - 1, 3) - TWO * b.R(i, 2) + b.R(i + 1, 1);
    sed_[i - 1] = ONE - p * (f1 - TWO * g1 + h1);
  }
  sed_[n - 1] = ONE - p * b.R(n - 1, 1);
  for (int i = 0; i < n; ++i) sed_[i] = std::sqrt(std::max(sed_[i] * var_, ZERO));
}

// Fitted values into A and the piecewise-cubic coefficients into C.
void UnitSpline::spcof1(int n) {
  const Bands& b = bands_;
  for (int i = 1; i <= n; ++i) {
    b.A(i) = yd_[i - 1] - fit_.p * b.V(i);
    b.U(i) = fit_.q * b.U(i);
  }
  for (int i = 1; i <= n - 1; ++i) {
    b.C(i, 3) = (b.U(i + 1) - b.U(i)) / 3.0;
    b.C(i, 1) = (b.A(i + 1) - b.A(i)) - b.C(i, 3) - b.U(i);
    b.C(i, 2) = b.U(i);
  }
}

}  // namespace gralvo
