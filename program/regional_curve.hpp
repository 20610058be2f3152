// Regional curve standardisation: the mean width at every cambial age, the
// regional growth curve fitted through it, and the ring widths turned into
// indices (ratios to the curve) in the value store.
#pragma once

#include <array>
#include <functional>

#include "fitting/unit_spline.hpp"
#include "model/load_state.hpp"
#include "model/series_store.hpp"
#include "model/units.hpp"
#include "records/records.hpp"
#include "records/release.hpp"

namespace gralvo {


class RegionalCurve {
 public:
  // Runs the whole standardisation on the loaded raw widths. `show` displays
  // the series with the state's ivar and menu_option (the aligned-series
  // display, using state.x and state.spl as its work arrays). Afterwards the
  // store holds the indices and state.ivar is 3, and the result is true.
  // When the curve is 0 or below at ages that carry rings and whose mean width
  // is 0 or below too, no bandwidth can help: the console and the report file
  // say so, the store keeps the raw widths and the result is false (another
  // variable must be chosen).
  bool gralvorcs(Records& io, Release release, SeriesStore& store, LoadState& state,
                 const std::function<void()>& show);

 private:
  enum class CurveCheck {
    positive,  // above 0 at every age with rings: indices can be formed
    refit,     // 0 or below at some of them: another bandwidth may help
    hopeless,  // 0 or below where the mean width is 0 or below as well
  };
  // Looks for cambial ages inside the span that carry rings but where the
  // curve is 0 or below (no index can be formed there) and tells the user.
  CurveCheck check_curve(Records& io, const LoadState& state, int n);

  UnitSpline spline_;
  std::array<float, kMaxRings> mean_curve_{};   // element j-1: mean at age agemin + j - 1
  std::array<float, kMaxRings + 1> rings_at_age_{};  // ring count by the age itself
};

}  // namespace gralvo
