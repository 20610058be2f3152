// Regional curve standardisation: the mean width at every cambial age, the
// regional growth curve fitted through it, and the ring widths turned into
// indices (ratios to the curve) in the value store.
#pragma once

#include <array>
#include <functional>

#include "dialogue/load_state.hpp"
#include "dialogue/series_store.hpp"
#include "fitting/unit_spline.hpp"
#include "records/records.hpp"
#include "records/release.hpp"

namespace gralvo {

inline constexpr int kCurveUnit = 17;

class RegionalCurve {
 public:
  // Runs the whole standardisation on the loaded raw widths. `show` displays
  // the series with the state's ivar and menu_option (the aligned-series
  // display, using state.x and state.spl as its work arrays). Afterwards the
  // store holds the indices and state.ivar is 3.
  void gralvorcs(Records& io, Release release, SeriesStore& store, LoadState& state,
                 const std::function<void()>& show);

 private:
  // Cambial ages inside the span that carry rings but where the curve is 0 or
  // below (no index can be formed there); reported before a new bandwidth.
  bool curve_positive_where_rings(Records& io, const LoadState& state, int n);

  UnitSpline spline_;
  std::array<float, kMaxRings> mean_curve_{};   // element j-1: mean at age agemin + j - 1
  std::array<float, kMaxRings + 1> rings_at_age_{};  // ring count by the age itself
};

}  // namespace gralvo
