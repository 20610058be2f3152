// Regional curve standardisation, its numbers: the mean ring width at every
// cambial age over all series, the regional growth curve fitted through these
// means by the unit spline (cgcv1) under the jdt bandwidth rule on the age
// span, the check that the curve is above 0 wherever rings stand, and the
// indices (each ring's width over the curve at its cambial age) written back
// into the value store in each series' units.
//
// The caller's three work arrays of the load state serve as the arrays indexed
// by the cambial age itself (element a-1 for age a): state.x the mean by age,
// state.spl the sum by age (after the fit, the curve by age), state.work the
// ring count by age (the fit's standard errors once it has run).
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "fitting/unit_spline.hpp"
#include "model/load_state.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {

// The bandwidth a jdt answer gives for the curve, at least kMinBandwidth
// unless it asks for the minimum-GCV fit (jdt 0).
struct CurveBandwidth {
  static constexpr int kMinBandwidth = 2;
  int value = 0;
  bool raised = false;  // the rule gave less than kMinBandwidth
};

// Cambial ages inside the span that carry rings but where the curve is 0 or
// below, so that no index can be formed there.
struct CurveCheck {
  std::vector<int> ages;         // every such age, youngest first
  std::vector<int> mean_ages;    // those among them where the mean is 0 or below as well
  bool positive() const { return ages.empty(); }
  // No bandwidth can lift the curve above 0 where the mean itself is not.
  bool hopeless() const { return !mean_ages.empty(); }
};

class RegionalCurveFit {
 public:
  // Clears the curve and the work arrays and takes the mean width at every
  // cambial age agemin..agemax over all series of the store (0 at an age
  // without rings). These means stay the data of every later fit.
  void take_means(const SeriesStore& store, LoadState& state);

  // The bandwidth of the answer jdt over the age span of the means.
  CurveBandwidth bandwidth(int jdt) const;

  // Fits the curve through the means at state.spline_bandwidth (below 0:
  // minimum GCV, and the equivalent bandwidth comes back there) into
  // state.rcs_curve. Fewer than 3 ages stop the run.
  void fit(Records& io, Release release, LoadState& state);

  // Where the last fitted curve would leave rings without an index.
  CurveCheck check(const LoadState& state) const;

  // Replaces every stored ring value by its ratio to the curve at its
  // cambial age, stored as the ratio times the series' unit_divisor
  // truncated toward zero; state.ymin and state.ymax receive the range of
  // the unrounded ratios. An entry the value store cannot hold ends the run.
  void form_indices(Records& io, SeriesStore& store, LoadState& state) const;

  // Number of cambial ages agemin..agemax, and their means (element j-1 for
  // age agemin + j - 1).
  int age_count() const { return n_; }
  std::span<const float> means() const {
    return {mean_curve_.data(), static_cast<std::size_t>(std::max(n_, 0))};
  }

 private:
  UnitSpline spline_;
  int n_ = 0;  // may be below 1 for an empty span; the fit stops the run then
  std::array<float, kMaxRings> mean_curve_{};        // element j-1: mean at age agemin + j - 1
  std::array<float, kMaxRings + 1> rings_at_age_{};  // ring count by the age itself
};

}  // namespace gralvo
