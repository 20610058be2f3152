// Regional curve standardisation, its conversation: the bandwidth question,
// the display of the widths with the curve after every fit, the refit and save
// questions, the file "GralvoRCS_out", and the messages when the curve leaves
// rings without an index. The numbers are RegionalCurveFit's.
#pragma once

#include <functional>

#include "fitting/regional_curve.hpp"
#include "model/load_state.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {

class RcsConversation {
 public:
  // Runs the whole standardisation on the loaded raw widths. `show` displays
  // the series with the state's ivar and menu_option (the aligned-series
  // display, using state.x and state.spl as its work arrays). Afterwards the
  // store holds the indices and state.ivar is kRcsIndices, and the result is true.
  // When the curve is 0 or below at ages that carry rings and whose mean width
  // is 0 or below too, no bandwidth can help: the console and the report file
  // say so, the store keeps the raw widths and the result is false (another
  // variable must be chosen).
  bool gralvorcs(Records& io, Release release, SeriesStore& store, LoadState& state,
                 const std::function<void()>& show);

 private:
  RegionalCurveFit fit_;
};

}  // namespace gralvo
