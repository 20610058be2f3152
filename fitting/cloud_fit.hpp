// The spline fit of one age-class cloud: sort the cloud by year (rankrr),
// merge the points of each year into one weighted point (amrep), fit a weighted
// cubic smoothing spline through the merged points at the class bandwidth or at
// minimum generalised cross-validation, report the eight spline statistics and
// write the class curve on a yearly grid into the age-class planes.
//
// The cloud comes in through rdata.fit_x (years) and rdata.fit_y (values),
// points 1..ni. The results go to rdata.merged_x/merged_y (the merged cloud),
// rdata.curve_x and, for a fit at a given bandwidth, curve_y_bw/curve_se_bw, for
// a minimum-GCV fit curve_y_gcv/curve_se_gcv (points 1..ncomp).
//
// Array arguments hold the program's 1-based items from element 0:
// cnt[i-1] is the count of merged point i, stats[k-1] is statistic k.
//
// Every failure writes its message, pauses with the programmer notice and ends
// the run (RunEnd); nothing is handed back.
#pragma once

#include <cstdint>

#include "model/age_class_planes.hpp"
#include "model/release.hpp"
#include "records/records.hpp"
#include "records/zero_block.hpp"

namespace gralvo {

// The merge tolerance of the cloud fits, in years (DXI).
inline constexpr float kMergeTolerance = 0.5f;

// Number of spline statistics of a class, in this order:
// bw, df, gcv, msr, mse, EV, msw, nps.
inline constexpr int kSplineStats = 8;

// The work arrays of the cloud fit, sized once for kMaxPoints merged points
// (about 180 MB of address space, committed only where a fit writes) and reused
// by every fit of the run.
class CloudFitter {
 public:
  CloudFitter();
  CloudFitter(const CloudFitter&) = delete;
  CloudFitter& operator=(const CloudFitter&) = delete;

  // Fits the cloud of ni points (3..kMaxPoints-1) in rdata.fit_x/fit_y.
  //   mmax   capacity of the planes; must be kMaxPoints
  //   tol    merge tolerance (kMergeTolerance)
  //   ns     out: number of merged points
  //   cnt    out: cloud points in each merged point, kMaxPoints entries
  //   bw     in: the class bandwidth; 2 or more fits at that bandwidth and is
  //          left as it is, below 2 fits at minimum GCV and receives the
  //          equivalent bandwidth (1.0e10 for a straight line)
  //   ncomp  out: number of curve points (one per year, first to last merged year)
  //   stats  out: the kSplineStats spline statistics
  void seq4pg(Records& io, Release release, AgeClassPlanes& rdata, int mmax, int ni, float tol, int& ns,
              std::int32_t* cnt, float& bw, int& ncomp, float stats[kSplineStats]);

  // Sorts fit_x(1..m) ascending and carries fit_y along. The result is exactly
  // the arrangement of a selection sort that, for i = 1..m-1, swaps point i with
  // the first point of least year among i..m (so the order among equal years,
  // which decides the order of the sums in amrep, is that one), reached in
  // O(m log m) through a tournament tree over (year, position). Years are
  // numbers (no NaN); -0 and +0 count as the same year.
  void rankrr(Records& io, AgeClassPlanes& rdata, int mmax, int m);

  // Merges the sorted cloud fit_x/fit_y(1..ni): each run of years whose steps
  // are all below tol becomes one point of mean year and mean value (single
  // precision sums) in merged_x/merged_y(1..ns), with its count in cnt. A run
  // of one year keeps that year exactly.
  // Overwrites fit_x(ni+1) with a sentinel 10*tol beyond the last year.
  static void amrep(Records& io, AgeClassPlanes& rdata, int nmax, int ni, float tol, int& ns, std::int32_t* cnt);

 private:
  // Writes the curve of the fit in hand on the yearly grid.
  void write_curve(Records& io, AgeClassPlanes& rdata, int ns, PointVector& value, PointVector& error, int& ncomp);

  ZeroBlock<double> xd_;   // merged years
  ZeroBlock<double> fd_;   // merged values
  ZeroBlock<double> dfd_;  // relative deviations 1/cnt
  ZeroBlock<double> yd_;   // fitted values
  ZeroBlock<double> cd_;   // coefficients, kMaxPoints x 3, column after column
  ZeroBlock<double> sed_;  // standard errors
  ZeroBlock<double> wkd_;  // spline work space, 7 x (kMaxPoints + 2)
  ZeroBlock<std::uint64_t> tree_;  // tournament tree of rankrr, 2 x kMaxPoints
};

}  // namespace gralvo
