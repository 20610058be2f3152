#include "fitting/cloud_fit.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <utility>

#include "fitting/bandwidth.hpp"
#include "fitting/weighted_spline.hpp"
#include "records/stop_run.hpp"

namespace gralvo {

namespace {

constexpr std::size_t kWorkSpan = static_cast<std::size_t>(kMaxPoints) + 2;  // one column of the spline work space

// Orders (year, position) pairs as one unsigned number: the year's bits mapped
// so that unsigned order is numeric order, then the position, so the least key
// is the first point of least year.
std::uint64_t sort_key(float year, std::uint32_t position) {
  if (year == 0.0f) year = 0.0f;  // -0 is the same year as +0
  std::uint32_t bits = std::bit_cast<std::uint32_t>(year);
  bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
  return (static_cast<std::uint64_t>(bits) << 32) | position;
}

constexpr std::uint64_t kTaken = std::numeric_limits<std::uint64_t>::max();

// Rounds to the nearest whole number, halves away from zero, in single precision.
float whole(float v) { return std::round(v); }

}  // namespace

CloudFitter::CloudFitter()
    : xd_(kMaxPoints),
      fd_(kMaxPoints),
      dfd_(kMaxPoints),
      yd_(kMaxPoints),
      cd_(static_cast<std::size_t>(kMaxPoints) * 3),
      sed_(kMaxPoints),
      wkd_(7 * kWorkSpan),
      tree_(2 * static_cast<std::size_t>(kMaxPoints)) {}

void CloudFitter::rankrr(Records& io, AgeClassPlanes& rdata, int mmax, int m) {
  static const Layout kFew("(/1x,'In rankrr m < 1: ',i10)");
  static const Layout kMany("(/1x,'In rankrr m > mmax: ',2i10)");
  if (m < 1) stop_run(io, kFew, {m}, kProgrammerPause);
  if (m > mmax) stop_run(io, kMany, {m, mmax}, kProgrammerPause);
  assert(m <= kMaxPoints);

  float* x = rdata.fit_x.data();
  float* y = rdata.fit_y.data();
  const std::size_t n = static_cast<std::size_t>(m);
  if (n < 2) return;

  // Tournament tree: leaf n+q holds the key of position q (0-based), node j the
  // least key below it, node 1 the least key of all. A position is retired
  // (kTaken) once the sort has placed its point.
  std::uint64_t* t = tree_.data();
  for (std::size_t q = 0; q < n; ++q) t[n + q] = sort_key(x[q], static_cast<std::uint32_t>(q));
  for (std::size_t j = n - 1; j >= 1; --j) t[j] = std::min(t[2 * j], t[2 * j + 1]);
  const auto set = [t, n](std::size_t q, std::uint64_t key) {
    std::size_t j = n + q;
    t[j] = key;
    for (j >>= 1; j >= 1; j >>= 1) t[j] = std::min(t[2 * j], t[2 * j + 1]);
  };

  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The first point of least year among positions i.., as the scan finds it.
    const std::size_t p = static_cast<std::uint32_t>(t[1]);
    std::swap(x[i], x[p]);
    std::swap(y[i], y[p]);
    set(i, kTaken);
    if (p != i) set(p, sort_key(x[p], static_cast<std::uint32_t>(p)));
  }
}

void CloudFitter::amrep(Records& io, AgeClassPlanes& rdata, int nmax, int ni, float tol, int& ns,
                        std::int32_t* cnt) {
  static const Layout kCapacity("(/1x,'in amrep ni+1 > nmax. ',2i10)");
  static const Layout kFew("(/1x,'in amrep ni < 2. ',i10)");
  if (ni + 1 > nmax) stop_run(io, kCapacity, {ni, nmax}, kProgrammerPause);
  if (ni < 2) stop_run(io, kFew, {ni}, kProgrammerPause);
  assert(ni + 1 <= kMaxPoints);

  float* x = rdata.fit_x.data();  // x[i-1] is fit_x(i)
  const float* y = rdata.fit_y.data();
  x[ni] = tol * 10.0f + x[ni - 1];  // sentinel: always closes the last group

  // A group whose points all lie in one year (every group of a cloud, whose
  // years are whole numbers) is placed at that year exactly: a single-precision
  // mean of thousands of equal years drifts off it. Other groups take the mean.
  int nr = 1;
  float sx = x[0];
  float sy = y[0];
  float group_year = x[0];
  bool one_year = true;
  ns = 0;
  for (int i = 2; i <= ni + 1; ++i) {
    const float xi = x[i - 1];
    if (tol > xi - x[i - 2]) {
      nr = nr + 1;
      sy = sy + y[i - 1];
      sx = sx + xi;
      one_year = one_year && xi == group_year;
    } else {
      ns = ns + 1;
      rdata.merged_y(ns) = sy / static_cast<float>(nr);
      rdata.merged_x(ns) = one_year ? group_year : sx / static_cast<float>(nr);
      cnt[ns - 1] = nr;
      sx = xi;
      sy = y[i - 1];
      group_year = xi;
      one_year = true;
      nr = 1;
    }
  }
}

void CloudFitter::write_curve(Records& io, AgeClassPlanes& rdata, int ns, PointVector& value, PointVector& error,
                              int& ncomp) {
  static const Layout kCapacity("(/1x,'In seq4pg ns > nmax: ',2i10)");
  const float* mx = rdata.merged_x.data();  // mx[i-1] is merged_x(i)
  const double* yd = yd_.data();
  const double* sed = sed_.data();
  const double* c1 = cd_.data();
  const double* c2 = c1 + kMaxPoints;
  const double* c3 = c2 + kMaxPoints;

  rdata.curve_x(1) = mx[0];
  value(1) = static_cast<float>(yd[0]);
  error(1) = static_cast<float>(sed[0]);
  ncomp = 1;
  int k = 0;  // grid counter, shared by all intervals
  for (int i = 2; i <= ns; ++i) {
    const int j = i - 1;  // the interval that ends at merged point i
    for (;;) {
      ncomp = ncomp + 1;
      if (ncomp > kMaxPoints) stop_run(io, kCapacity, {ncomp, kMaxPoints}, kProgrammerPause);
      k = k + 1;
      const float xg = mx[0] + static_cast<float>(k);
      if (mx[i - 1] - 0.1f > xg) {
        // A year inside the interval: the cubic of the interval, no error.
        const double d = static_cast<double>(xg - mx[j - 1]);
        value(ncomp) = static_cast<float>(((c3[j - 1] * d + c2[j - 1]) * d + c1[j - 1]) * d + yd[j - 1]);
        error(ncomp) = 0.0f;
        rdata.curve_x(ncomp) = xg;
        continue;
      }
      rdata.curve_x(ncomp) = mx[i - 1];
      value(ncomp) = static_cast<float>(yd[i - 1]);
      error(ncomp) = static_cast<float>(sed[i - 1]);
      break;
    }
  }
}

void CloudFitter::seq4pg(Records& io, Release release, AgeClassPlanes& rdata, int mmax, int ni, float tol,
                         int& ns, std::int32_t* cnt, float& bw, int& ncomp, float stats[kSplineStats]) {
  static const Layout kCapacity("(/1x,'In seq4pg mmax \xAD" " nmax: ',2i10)");
  static const Layout kMany("(/1x,'in seq4pg ni > nmax: ',2i10)");
  static const Layout kFew("(/1x,'in seq4pg ni < 3: ',2i10)");
  if (mmax != kMaxPoints) stop_run(io, kCapacity, {mmax, kMaxPoints}, kProgrammerPause);
  if (ni > kMaxPoints) stop_run(io, kMany, {ni, kMaxPoints}, kProgrammerPause);
  if (ni < 3) stop_run(io, kFew, {ni, 3}, kProgrammerPause);

  rankrr(io, rdata, kMaxPoints, ni);
  amrep(io, rdata, kMaxPoints, ni, tol, ns, cnt);

  // A merged point that stands for c cloud points has relative deviation 1/c,
  // so it counts with weight c*c.
  double* xd = xd_.data();
  double* fd = fd_.data();
  double* dfd = dfd_.data();
  for (int i = 0; i < ns; ++i) {
    xd[i] = static_cast<double>(rdata.merged_x.data()[i]);
    fd[i] = static_cast<double>(rdata.merged_y.data()[i]);
    dfd[i] = 1.0 / static_cast<double>(cnt[i]);
  }

  double var = -1.0;
  const double* wk = wkd_.data();
  if (bw < 2.0f) {
    // Minimum generalised cross-validation.
    cubgcv(io, release, xd, fd, dfd, ns, yd_.data(), cd_.data(), kMaxPoints, var, 1, sed_.data(), wkd_.data());
    for (int s = 0; s < 7; ++s) stats[s] = static_cast<float>(wk[s]);
    stats[7] = static_cast<float>(ns);
    const double p = (1.0 - wk[0]) / wk[0];  // +inf for an interpolating fit
    if (p <= 0.0) {
      bw = 1.0e10f;  // a straight line has no finite bandwidth
    } else if (p > 24.0) {
      bw = 2.0f;
    } else {
      bw = sb1p2bw(io, release, p);
    }
    stats[0] = whole(bw);
    if (stats[0] < 2.0f) stats[0] = 2.0f;
    stats[1] = whole(stats[1]);
    write_curve(io, rdata, ns, rdata.curve_y_gcv, rdata.curve_se_gcv, ncomp);
  } else {
    // The given bandwidth.
    cugcv(io, release, sb1bw2p(io, bw), xd, fd, dfd, ns, yd_.data(), cd_.data(), kMaxPoints, var, sed_.data(),
          wkd_.data());
    for (int s = 1; s < 7; ++s) stats[s] = static_cast<float>(wk[s]);
    stats[1] = whole(stats[1]);
    stats[0] = bw;
    stats[7] = static_cast<float>(ns);
    write_curve(io, rdata, ns, rdata.curve_y_bw, rdata.curve_se_bw, ncomp);
  }
}

}  // namespace gralvo
