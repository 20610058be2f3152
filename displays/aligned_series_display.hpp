// The aligned-series display: every loaded series on one two-panel page, the
// values above and the sample depth below, aligned by cambial age (plot mode
// kByCambialAge) or by calendar year (kByCalendarYear), followed by the PLOT
// Options Menu.
#pragma once

#include <string>

#include "displays/display_cycle.hpp"
#include "displays/plot_style.hpp"
#include "model/load_state.hpp"
#include "model/modes.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {

// A major tick spacing and the number of minor intervals between two majors.
struct TickPair {
  float major = 0.0f;
  int minor = 0;
  bool operator==(const TickPair&) const = default;
};

// The axis window and tick pairs the display sets at every autoscale.
struct AlignedScale {
  float x_min = 0.0f, x_max = 0.0f;
  float x_span = 0.0f;  // selects the X tick pair
  float y_min = 0.0f, y_max = 0.0f;
  TickPair x_ticks, y_ticks;
};

// The top of the value axis: the whole number nearest to ymax + 0.5 (halves
// away from zero), so 3.2 and 3.99 give 4 and 4.0 gives 5.
float rounded_maximum(float ymax);
TickPair x_tick_pair(float x_span);
TickPair y_tick_pair(float rounded_max);
TickPair depth_tick_pair(float depth_max);
// kByCambialAge: x from 0 to the decade above agemax; kByCalendarYear: x from
// iyrfirst + MOD(iyrfirst, 10) - 10 to the decade above iyrlast. The value
// axis starts at 0, or at ymin - 0.1 for RCS indices (ivar kRcsIndices).
// The tick pairs are the tables' above; a major spacing PLplot would refuse
// for its axis is 0 instead (PLplot chooses).
AlignedScale autoscale(int plotmode, int ivar, int agemax, int iyrfirst, int iyrlast, float ymin,
                       float rounded_max);

class AlignedSeriesDisplay {
 public:
  AlignedSeriesDisplay(Records& io, Release release, ScreenDevice& screen);

  // Shows the series of `store` with the variable state.ivar (kWidthsWithCurve
  // draws the regional growth curve state.rcs_curve over the raw widths) in
  // plot mode state.menu_option (kByCalendarYear, otherwise by cambial age),
  // then runs the menu until a negative code.
  // y_work and x_work are the caller's two work arrays of kMaxRings floats;
  // they receive the coordinates of each polyline (y_work also serves the
  // series save files).
  void run(const SeriesStore& store, const LoadState& state, float* y_work, float* x_work);

 private:
  void draw(const SeriesStore& store, const LoadState& state, float* y_work, float* x_work);
  void rescale(const LoadState& state);
  void restyle(PlotOption option);
  void rcs_fit_colour();
  void not_available(int code);

  Records& io_;
  Release release_;
  ScreenDevice& screen_;
  PlotStyle style_;
  std::string plotdev_;
  int plotmode_ = kByCambialAge;
  int ivar_ = kRawWidths;
  int save_mode_ = SeriesRecord::kFirstAgeField;
  float rounded_max_ = 0.0f;
  PolylineBuffer polyline_;
};

}  // namespace gralvo
