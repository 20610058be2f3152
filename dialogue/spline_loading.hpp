// Spline values as the variable of a load: the bandwidth question and the
// spline fitted to every series as it is read.
#pragma once

#include "dialogue/load_state.hpp"
#include "fitting/unit_spline.hpp"
#include "records/records.hpp"
#include "records/release.hpp"

namespace gralvo {

// Bandwidth of a series or curve of `length` values under the rule `jdt`:
// -1 for jdt 0 (minimum GCV); the nearest integer of (-jdt/100)*length for a
// negative jdt; jdt itself otherwise. Raising to 2 is the caller's.
int bandwidth_from_rule(int jdt, int length);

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
