// The parts shared by the two cubic smoothing splines with generalised
// cross-validation (the unit-spacing form of unit_spline and the weighted form
// of weighted_spline): the band layout, the factorisation and solution of one
// fit with its statistics, and the search for the smoothing parameter.
//
// The spline of a fit at smoothing parameter RHO solves
//     (P*C + Q*T) u = A,   P = RHO/(1+RHO),  Q = 1/(1+RHO),
// where A holds the second divided differences of the data, C = R'R is the
// band of the squared (weighted) second-difference operator and T the band of
// the knot-spacing matrix. Both forms differ only in how they set up A, C and
// T and in how they form the residual vector V from u.
#pragma once

#include <algorithm>

namespace gralvo::spline_core {

inline constexpr double ONE = 1.0;
inline constexpr double ZERO = 0.0;
inline constexpr double TWO = 2.0;
inline constexpr double RATIO = 2.0;
inline constexpr double TAU = 1.618033989;

// Views of the work arrays. R(0..,1..3), T(0..,1..2), U(0..) and V(0..) are
// columns of `stride` entries from index 0; C(1..,1..3) has columns of
// `cstride` entries from index 1; A(1..) is stored from element 0.
struct Bands {
  double* r;
  double* t;
  double* u;
  double* v;
  long stride;
  double* c;
  long cstride;
  double* a;

  double& R(long i, int k) const { return r[i + (k - 1) * stride]; }
  double& T(long i, int k) const { return t[i + (k - 1) * stride]; }
  double& U(long i) const { return u[i]; }
  double& V(long i) const { return v[i]; }
  double& C(long i, int k) const { return c[(i - 1) + (k - 1) * cstride]; }
  double& A(long i) const { return a[i - 1]; }
};

// The scalars of the last fit: P, Q, the criterion value and STAT(1..6)
// (stat[k-1] is STAT(k)): P, residual degrees of freedom, GCV, mean square
// residual, estimated true mean square error, estimated error variance.
struct FitState {
  double p = 0.0;
  double q = 0.0;
  double fun = 0.0;
  double stat[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

// C = R'R on the band, from the band of R (R(n,2), R(n,3), R(n+1,3) must be 0).
inline void square_band(const Bands& b, int n) {
  for (int i = 2; i <= n - 1; ++i) {
    b.C(i, 1) = b.R(i, 1) * b.R(i, 1) + b.R(i, 2) * b.R(i, 2) + b.R(i, 3) * b.R(i, 3);
    b.C(i, 2) = b.R(i, 1) * b.R(i + 1, 2) + b.R(i, 2) * b.R(i + 1, 3);
    b.C(i, 3) = b.R(i, 1) * b.R(i + 2, 3);
  }
}

// One fit at RHO. `residual(b, n)` fills V(1..n) from U and returns the sum of
// the squares of V. `var` below 0 takes GCV as the criterion, otherwise the
// estimated true mean square error for that error variance. Leaves in `st` the
// statistics and the criterion, in U the solution and in R the upper three
// bands of the inverse of P*C + Q*T; returns the criterion.
template <class Residual>
double fit_at(const Bands& b, int n, double rho, double var, FitState& st, Residual&& residual) {
  double p = rho / (ONE + rho);
  double q = ONE / (ONE + rho);
  if (ONE + rho == ONE) p = ZERO;
  if (ONE + rho == rho) {
    // The straight-line limit. For every finite RHO that gets here the
    // quotient above is already exactly 1; an infinite RHO (from p = 0, a
    // bandwidth too large for double precision) would make it inf/inf.
    q = ZERO;
    p = ONE;
  }
  st.p = p;
  st.q = q;

  // Factor P*C + Q*T (LDL' with the reciprocal pivots in R(i,1)) and solve
  // for u: the forward substitution of row i needs only the factor entries
  // that row i of the factorisation has just made, so both run in one pass.
  double f = ZERO, g = ZERO, h = ZERO;
  b.R(0, 1) = ZERO;
  b.R(1, 1) = ZERO;
  b.U(0) = ZERO;
  b.U(1) = ZERO;
  for (int i = 2; i <= n - 1; ++i) {
    b.R(i - 2, 3) = g * b.R(i - 2, 1);
    b.R(i - 1, 2) = f * b.R(i - 1, 1);
    b.R(i, 1) = ONE / (p * b.C(i, 1) + q * b.T(i, 1) - f * b.R(i - 1, 2) - g * b.R(i - 2, 3));
    f = p * b.C(i, 2) + q * b.T(i, 2) - h * b.R(i - 1, 2);
    g = h;
    h = p * b.C(i, 3);
    b.U(i) = b.A(i) - b.R(i - 1, 2) * b.U(i - 1) - b.R(i - 2, 3) * b.U(i - 2);
  }
  b.U(n) = ZERO;
  b.U(n + 1) = ZERO;
  for (int i = n - 1; i >= 2; --i) b.U(i) = b.R(i, 1) * b.U(i) - b.R(i, 2) * b.U(i + 1) - b.R(i, 3) * b.U(i + 2);

  const double e = residual(b, n);

  // Upper three bands of the inverse.
  b.R(n, 1) = ZERO;
  b.R(n, 2) = ZERO;
  b.R(n + 1, 1) = ZERO;
  for (int i = n - 1; i >= 2; --i) {
    g = b.R(i, 2);
    h = b.R(i, 3);
    b.R(i, 2) = -g * b.R(i + 1, 1) - h * b.R(i + 1, 2);
    b.R(i, 3) = -g * b.R(i + 1, 2) - h * b.R(i + 2, 1);
    b.R(i, 1) = b.R(i, 1) - g * b.R(i, 2) - h * b.R(i, 3);
  }

  // Trace of the inverse times C.
  f = ZERO;
  g = ZERO;
  h = ZERO;
  for (int i = 2; i <= n - 1; ++i) {
    f = f + b.R(i, 1) * b.C(i, 1);
    g = g + b.R(i, 2) * b.C(i, 2);
    h = h + b.R(i, 3) * b.C(i, 3);
  }
  f = f + TWO * (g + h);

  const double dn = n;
  st.stat[0] = p;
  st.stat[1] = f * p;
  st.stat[2] = dn * e / (f * f);
  st.stat[3] = e * p * p / dn;
  st.stat[5] = e * p / f;
  if (var < ZERO) {
    st.stat[4] = st.stat[5] - st.stat[3];
    st.fun = st.stat[2];
  } else {
    st.stat[4] = std::max(st.stat[3] - TWO * var * st.stat[1] / dn + var, ZERO);
    st.fun = st.stat[4];
  }
  return st.fun;
}

// The search for the RHO of least criterion. `fit(rho)` makes one fit and
// returns its criterion, leaving P and Q in `st`. RHO is halved from 1 while
// the criterion does not grow (ending at the interpolating limit when P
// reaches 0), then doubled while it does not grow (ending at the straight-line
// limit when Q reaches 0), and the bracket found is narrowed by golden section
// until its relative width is 1e-6. The last fit made is the one in place:
// that of a limit, or the final fit at the middle of the bracket.
template <class Fit>
void minimise(Fit&& fit, const FitState& st) {
  double r1 = ONE;
  double r2 = RATIO * r1;
  double gf2 = fit(r2);
  for (;;) {
    const double gf1 = fit(r1);
    if (gf1 > gf2) break;
    if (st.p <= ZERO) return;
    r2 = r1;
    gf2 = gf1;
    r1 = r1 / RATIO;
  }
  double r3 = RATIO * r2;
  double gf3;
  for (;;) {
    gf3 = fit(r3);
    if (gf3 > gf2) break;
    if (st.q <= ZERO) return;
    r2 = r3;
    gf2 = gf3;
    r3 = RATIO * r3;
  }
  r2 = r3;
  gf2 = gf3;
  double delta = (r2 - r1) / TAU;
  double r4 = r1 + delta;
  r3 = r2 - delta;
  gf3 = fit(r3);
  double gf4 = fit(r4);
  for (;;) {
    if (gf3 > gf4) {
      r1 = r3;
      r3 = r4;
      gf3 = gf4;
      delta = delta / TAU;
      r4 = r1 + delta;
      gf4 = fit(r4);
    } else {
      r2 = r4;
      r4 = r3;
      gf4 = gf3;
      delta = delta / TAU;
      r3 = r2 - delta;
      gf3 = fit(r3);
    }
    const double err = (r2 - r1) / (r1 + r2);
    if (!(err * err + ONE > ONE && err > 1.0e-6)) break;
  }
  r1 = (r1 + r2) * 0.5;
  fit(r1);
}

}  // namespace gralvo::spline_core
