// Spline values as the variable of a load: the bandwidth question and the
// spline fitted to every series as it is read.
#pragma once

#include "fitting/unit_spline.hpp"
#include "model/load_state.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

class SplineLoading {
 public:
  // The spline detrending menu; reads jdt into state.
  void ask_bandwidth_rule(Records& io, LoadState& state);
  // Fits series k of n rings (values in state.x) into state.spl, setting
  // state.spline_bandwidth. A series under 3 rings ends the run.
  void fit_series(Records& io, Release release, LoadState& state, int k, int n);

 private:
  UnitSpline spline_;
};

}  // namespace gralvo
