#include "fitting/weighted_spline.hpp"

#include <cmath>

#include "fitting/spline_core.hpp"
#include "records/stop_run.hpp"

namespace gralvo {

using namespace spline_core;

namespace {

// The points of one call with the scalars the kernels share. x, f and dy are
// 1-based through the accessors; the bands live in the caller's c, y and wk.
struct WeightedFit {
  const double* xs;
  const double* fs;
  double* dys;
  int n;
  Bands b;
  double avh = 1.0;   // the unit in which spacings are measured
  double avdf = 1.0;  // root mean square of the dy passed in
  double avar = 0.0;  // the error variance of the criterion, in scaled units
  FitState st;

  double x(int i) const { return xs[i - 1]; }
  double f(int i) const { return fs[i - 1]; }
  double& dy(int i) const { return dys[i - 1]; }

  WeightedFit(const double* x_, const double* f_, double* dy_, int n_, double* y, double* c, int ic, double* wk)
      : xs(x_), fs(f_), dys(dy_), n(n_) {
    const long s = static_cast<long>(ic) + 2;
    b = Bands{wk, wk + 3 * s, wk + 5 * s, wk + 6 * s, s, c, ic, y};
  }

  // Checks the points, scales dy by its root mean square, and sets up the
  // divided differences (A), the weighted second-difference band (R), the
  // spacing band (T) and C = R'R. Returns 0 or the error number: 130 fewer
  // than 3 points, 129 capacity below n-1, 131 a spacing of 0 or less, 132 a
  // dy of 0 or less.
  int spint(Release release, int ic) {
    if (n < 3) return 130;
    if (ic < n - 1) return 129;
    double sum = 0.0;
    for (int i = 1; i <= n - 1; ++i) {
      const double h = x(i + 1) - x(i);
      if (h <= 0.0) return 131;
      sum = sum + h;
    }
    avh = is_gralvo24(release) ? sum / (n - 1) : 1.0;
    double g = 0.0;
    for (int i = 1; i <= n; ++i) {
      if (dy(i) <= 0.0) return 132;
      g = g + dy(i) * dy(i);
    }
    avdf = std::sqrt(g / n);
    for (int i = 1; i <= n; ++i) dy(i) = dy(i) / avdf;

    double h = (x(2) - x(1)) / avh;
    double fd = (f(2) - f(1)) / h;
    for (int i = 2; i <= n - 1; ++i) {
      g = h;
      h = (x(i + 1) - x(i)) / avh;
      const double e = fd;
      fd = (f(i + 1) - f(i)) / h;
      b.A(i) = fd - e;
      b.T(i, 1) = 2.0 * (g + h) / 3.0;
      b.T(i, 2) = h / 3.0;
      b.R(i, 3) = dy(i - 1) / g;
      b.R(i, 1) = dy(i + 1) / h;
      b.R(i, 2) = -dy(i) / g - dy(i) / h;
    }
    b.R(n, 2) = 0.0;
    b.R(n, 3) = 0.0;
    b.R(n + 1, 3) = 0.0;
    square_band(b, n);
    return 0;
  }

  double spfit(double rho) {
    return fit_at(b, n, rho, avar, st, [this](const Bands& bb, int m) {
      double e = ZERO;
      double h = ZERO;
      for (int i = 1; i <= m - 1; ++i) {
        const double g = h;
        h = (bb.U(i + 1) - bb.U(i)) / ((x(i + 1) - x(i)) / avh);
        bb.V(i) = dy(i) * (h - g);
        e = e + bb.V(i) * bb.V(i);
      }
      bb.V(m) = dy(m) * (-h);
      return e + bb.V(m) * bb.V(m);
    });
  }

  // Standard errors of the fitted values into se from the bands of the inverse.
  void sperr(double* se) {
    const double p = st.p;
    double h = avh / (x(2) - x(1));
    se[0] = ONE - p * dy(1) * dy(1) * h * h * b.R(2, 1);
    b.R(1, 1) = ZERO;
    b.R(1, 2) = ZERO;
    b.R(1, 3) = ZERO;
    for (int i = 2; i <= n - 1; ++i) {
      const double fw = h;
      h = avh / (x(i + 1) - x(i));
      const double g = -fw - h;
      const double f1 = fw * b.R(i - 1, 1) + g * b.R(i - 1, 2) + h * b.R(i - 1, 3);
      const double g1 = fw * b.R(i - 1, 2) + g * b.R(i, 1) + h * b.R(i, 2);
      const double h1 = fw * b.R(i - 1, 3) + g * b.R(i, 2) + h * b.R(i + 1, 1);
      se[i - 1] = ONE - p * dy(i) * dy(i) * (fw * f1 + g * g1 + h * h1);
    }
    se[n - 1] = ONE - p * dy(n) * dy(n) * h * h * b.R(n - 1, 1);
    for (int i = 1; i <= n; ++i) se[i - 1] = std::sqrt(std::max(se[i - 1] * avar, ZERO)) * dy(i);
  }

  // Fitted values into A (y) and the piecewise-cubic coefficients into C.
  void spcof() {
    const double qh = st.q / (avh * avh);
    for (int i = 1; i <= n; ++i) {
      b.A(i) = f(i) - st.p * dy(i) * b.V(i);
      b.U(i) = qh * b.U(i);
    }
    for (int i = 1; i <= n - 1; ++i) {
      const double h = x(i + 1) - x(i);
      b.C(i, 3) = (b.U(i + 1) - b.U(i)) / (3.0 * h);
      b.C(i, 1) = (b.A(i + 1) - b.A(i)) / h - (h * b.C(i, 3) + b.U(i)) * h;
      b.C(i, 2) = b.U(i);
    }
  }

  // Gives the caller its dy back and the statistics in wk[0..6].
  void finish(double* wk) {
    for (int i = 1; i <= n; ++i) dy(i) = dy(i) * avdf;
    const double avdf2 = avdf * avdf;
    wk[0] = st.stat[0];
    wk[1] = st.stat[1];
    wk[2] = st.stat[2] / avdf2;
    wk[3] = st.stat[3] / avdf2;
    wk[4] = st.stat[4] / avdf2;
    wk[5] = st.stat[5] / avdf2;
    wk[6] = avdf2;
  }
};

}  // namespace

void cubgcv(Records& io, Release release, const double* x, const double* f, double* dy, int n, double* y,
            double* c, int ic, double& var, int job, double* se, double* wk) {
  if (job < 0 || job > 1) {
    static const Layout kJob("(/1x,'In cubgcv job \xAD" " 0 or 1: ',i10)");
    stop_run(io, kJob, {job}, kProgrammerPause);
  }
  WeightedFit fit(x, f, dy, n, y, c, ic, wk);
  const int ier = fit.spint(release, ic);
  if (ier != 0) {
    static const Layout kSpint("(/1x,'In cubgcv after spint ier \xAD" " 0: ',i10)");
    stop_run(io, kSpint, {ier}, kProgrammerPause);
  }

  fit.avar = var;
  if (var > 0.0) fit.avar = var * fit.avdf * fit.avdf;
  if (var == 0.0) {
    fit.spfit(ZERO);
  } else {
    minimise([&](double rho) { return fit.spfit(rho); }, fit.st);
  }

  fit.spcof();
  if (var < 0.0) {
    fit.avar = fit.st.stat[5];
    var = fit.st.stat[5] / (fit.avdf * fit.avdf);
  }
  if (job == 1) fit.sperr(se);
  fit.finish(wk);
}

void cugcv(Records& io, Release release, double psb, const double* x, const double* f, double* dy, int n,
           double* y, double* c, int ic, double& var, double* se, double* wk) {
  WeightedFit fit(x, f, dy, n, y, c, ic, wk);
  const int ier = fit.spint(release, ic);
  if (ier != 0) {
    static const Layout kSpint("(/1x,'In cugcv ier from spint is not 0: ',i10)");
    stop_run(io, kSpint, {ier}, kProgrammerPause);
  }

  fit.avar = -1.0;
  fit.spfit(ONE / psb);
  fit.spcof();
  fit.avar = fit.st.stat[5];
  var = fit.st.stat[5] / (fit.avdf * fit.avdf);
  fit.sperr(se);
  fit.finish(wk);
}

}  // namespace gralvo
