// The age-class work area: the single-precision planes that hold the class
// clouds, the class curves with their standard errors, the per-class year span
// and bandwidth, and the input, output and work vectors of the cloud spline
// fit. One object lives for the whole run, created by the main program and
// handed down by reference; it is never cleared, so every plane keeps what was
// last stored in it across visits, rebuilds and reloads.
//
// Memory: about 1.56 GB of address space, all zero at the start. Every plane is
// a ZeroBlock (fresh zero pages), so memory is committed only where
// points are written.
//
// Indexing: the program's own numbering, 1-based.
//   point vector   v(k),    k = 1..kMaxPoints
//   class plane    p(c, k), c = 1..kMaxAgeClasses, k = 1..kMaxPoints; the class
//                  index varies fastest: (c, k) is element (c-1) + 50*(k-1),
//                  so the points of one class lie 50 elements apart
//   class vector   v(c),    c = 1..kMaxAgeClasses
// data() gives the raw storage for a contiguous hand-over: for a point vector
// data()[k-1] is point k, for a class plane data()[(c-1) + 50*(k-1)] is (c, k).
#pragma once

#include <cassert>
#include <cstddef>

#include "records/zero_block.hpp"

namespace gralvo {

inline constexpr int kMaxPoints = 1500000;   // points per cloud or curve
inline constexpr int kMaxAgeClasses = 50;    // age classes

// N single-precision values, entry k at k (1-based).
template <int N>
class FixedVector {
 public:
  FixedVector() : v_(N) {}
  float& operator()(int k) {
    assert(k >= 1 && k <= N);
    return v_[static_cast<std::size_t>(k - 1)];
  }
  float operator()(int k) const {
    assert(k >= 1 && k <= N);
    return v_[static_cast<std::size_t>(k - 1)];
  }
  float* data() { return v_.data(); }
  const float* data() const { return v_.data(); }
  static constexpr int size() { return N; }

 private:
  ZeroBlock<float> v_;
};

// A point vector: point k at k.
using PointVector = FixedVector<kMaxPoints>;
// A class vector: class c at c.
using ClassVector = FixedVector<kMaxAgeClasses>;

// kMaxAgeClasses x kMaxPoints values, class index fastest.
class ClassPlane {
 public:
  ClassPlane() : v_(static_cast<std::size_t>(kMaxAgeClasses) * kMaxPoints) {}
  static std::size_t offset(int c, int k) {
    assert(c >= 1 && c <= kMaxAgeClasses && k >= 1 && k <= kMaxPoints);
    return static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(kMaxAgeClasses) * static_cast<std::size_t>(k - 1);
  }
  float& operator()(int c, int k) { return v_[offset(c, k)]; }
  float operator()(int c, int k) const { return v_[offset(c, k)]; }
  float* data() { return v_.data(); }
  const float* data() const { return v_.data(); }

 private:
  ZeroBlock<float> v_;
};

// The block, in its fixed order. Who writes and reads each plane:
//  merged_x, merged_y      the merged cloud of the fit in hand (amrep), also the
//                          standard-error bands of the single-class view
//  curve_x                 years of the curve just fitted (one point per year)
//  curve_y_bw, curve_se_bw   curve and standard errors of a fit at a given bandwidth
//  curve_y_gcv, curve_se_gcv curve and standard errors of a minimum-GCV fit
//  cloud_year, cloud_value   the dot cloud of each class (values normalised in place)
//  curve_value, curve_year, curve_se  the fitted curve of each class
//  year_span               calendar-year span of the clouds built so far, plus 1
//  class_bw                bandwidth of each class spline (as asked, then as fitted)
//  work_z                  drawing work (3-D z values, single-class curve years)
//  fit_y, fit_x            the cloud handed to the fit (values, years), and work
struct AgeClassPlanes {
  AgeClassPlanes() = default;
  AgeClassPlanes(const AgeClassPlanes&) = delete;
  AgeClassPlanes& operator=(const AgeClassPlanes&) = delete;

  PointVector merged_x;
  PointVector merged_y;
  PointVector curve_x;
  PointVector curve_y_bw;
  PointVector curve_se_bw;
  PointVector curve_y_gcv;
  PointVector curve_se_gcv;
  ClassPlane cloud_year;
  ClassPlane cloud_value;
  ClassPlane curve_value;
  ClassPlane curve_year;
  ClassPlane curve_se;
  ClassVector year_span;
  ClassVector class_bw;
  PointVector work_z;
  PointVector fit_y;
  PointVector fit_x;
};

}  // namespace gralvo
