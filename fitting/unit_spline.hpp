// Cubic smoothing spline of one sequence of values at x = 1, 2, ..., n with
// equal weights, fitted at a given bandwidth or at the smoothing parameter of
// minimum generalised cross-validation (GCV). Used to detrend series and to
// fit the regional growth curve.
#pragma once

#include <span>
#include <vector>

#include "fitting/spline_core.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {

// The work arrays of the fit, sized once for kMaxValues values; every call
// builds them again from the start, so nothing carries over from one call to
// the next, and no call allocates memory.
class UnitSpline {
 public:
  // nmax: the fit takes one series of rings, or a curve over the cambial
  // ages of the series, so its capacity is the ring capacity.
  static constexpr int kMaxValues = kMaxRings;

  UnitSpline();
  UnitSpline(const UnitSpline&) = delete;
  UnitSpline& operator=(const UnitSpline&) = delete;

  // Fits y(1..n) (y[i-1] is the value at x = i) and returns the fitted values
  // in ys and their standard errors in se (entries 1..n).
  //   ic   capacity of y, ys and se; must be kMaxValues
  //   n    number of values, 3..ic
  //   ibw  above 0: fit at bandwidth ibw (at least 2); 0 or below: fit at
  //        minimum GCV; below 0: also receive the equivalent bandwidth of the
  //        fit (2 for an interpolating fit; see cgcv1 for a straight line)
  //   var  in: below 0 selects GCV as the criterion of the search, 0 or above
  //        is a known error variance and the search minimises the estimated
  //        true mean square error; out: the estimated error variance
  // A violated limit writes its message, pauses and ends the run (RunEnd).
  void cgcv1(Records& io, Release release, int ic, int n, const float* y, float* ys, int& ibw, float& var,
             float* se);

  // The last fit: STAT(1..6) (stat()[k-1] is STAT(k)), its smoothing
  // parameter, the number of fits its call made, and its fitted values and
  // standard errors in double precision (entries 1..n from element 0).
  std::span<const double, 6> stat() const { return std::span<const double, 6>(fit_.stat); }
  double rho() const { return rho_; }
  int fit_count() const { return fits_; }
  std::span<const double> fitted_values() const { return {a_.data(), static_cast<std::size_t>(n_)}; }
  std::span<const double> standard_errors() const { return {sed_.data(), static_cast<std::size_t>(n_)}; }

 private:
  static constexpr long kBand = kMaxValues + 2;  // R, T, U, V run from 0 to nmax+1

  void spint1(Records& io, int n, int ic);
  double spfit1(int n, double rho);
  void sperr1(int n);
  void spcof1(int n);

  std::vector<double> yd_;   // Yd(1..nmax)
  std::vector<double> a_;    // A(1..nmax)
  std::vector<double> c_;    // C(1..nmax, 1..3)
  std::vector<double> r_;    // R(0..nmax+1, 1..3)
  std::vector<double> t_;    // T(0..nmax+1, 1..2)
  std::vector<double> u_;    // U(0..nmax+1)
  std::vector<double> v_;    // V(0..nmax+1)
  std::vector<double> sed_;  // SEd(1..nmax)
  spline_core::Bands bands_;

  spline_core::FitState fit_;
  double var_ = 0.0;  // VAR: the error variance of the criterion
  double rho_ = 0.0;
  int fits_ = 0;
  int n_ = 0;
};

}  // namespace gralvo
