/*
 * Asks for the spline bandwidth rule jdt and, for each series read, turns that rule into a
 * bandwidth and fits a spline through the ring values with the UnitSpline member.
 * ask_bandwidth_rule runs first, so state.jdt is set before fit_series uses it.
 */
#include "datafiles/spline_loading.hpp"
#include "model/limit_stops.hpp"
#include "records/console_dialogue.hpp"

#include <cmath>
#include <limits>

#include "datafiles/pith_offsets.hpp"
#include "model/bandwidth_rule.hpp"
#include "model/units.hpp"

namespace gralvo {

void SplineLoading::ask_bandwidth_rule(Records& io, LoadState& state) {
  static const Layout kMenu[] = {
      Layout("(/13x,'____ spline detrending menu ____________')"),
      Layout("(/13x,'Enter an integer [jdt] for the bandwidth.')"),
      Layout("(13x,'if jdt is < 0, bandwidth = (-jdt/100)*n.')"),
      Layout("(13x,'if jdt is > 1, bandwidth = jdt.')"),
      Layout("(13x,'if jdt is = 0, minimum-gcv bandwidth')"),
      Layout("(13x,'               is computed by program.')"),
      Layout("(13x,'__________________________________________')"),
      Layout("(/13x,'Enter spline parameter          : ',$)"),
  };
  write_lines(io, kMenu);
  // The answer is read list-directed from the console straight into state.jdt, and its range is
  // not checked here.
  io.read_list(kConsole, {state.jdt});
}

void SplineLoading::fit_series(Records& io, Release release, LoadState& state, int k, int n) {
  if (n < 3) {
    static const Layout kRadiusLength("(13x,'The length of radius ',i7,' := [ ',i7,' ] is less')");
    static const Layout kTooShort("(13x,'than 3. This is too short to spline. Program Terminating...')");
    // The report file is closed before the console lines that name series k and its length, so for
    // k 7 and n 2 both numbers are printed and then the run stops.
    io.close(kReportUnit);
    io.write(kConsole, kRadiusLength, {k, n});
    io.write(kConsole, kTooShort, {});
    fatal_dimension_violation(io);
  }
  state.spline_bandwidth = spline_menu_bandwidth(state.jdt, n);
  // A jdt of 0 is exempt from the raise to 2, so whatever the rule yields for it reaches cgcv1
  // unchanged; the menu calls this the minimum-GCV case.
  if (state.jdt != 0 && state.spline_bandwidth < 2) {
    static const Layout kBandwidthTooSmall[] = {
        Layout("(/13x,'The spline bandwidth must be \xB3" " 2 years.')"),
        Layout("(13x,'It will be set to 2.')"),
    };
    write_lines(io, kBandwidthTooSmall);
    state.spline_bandwidth = 2;
  }
  float variance = -1.0f;
  spline_.cgcv1(io, release, kMaxRings, n, state.x.data(), state.spl.data(), state.spline_bandwidth, variance,
                state.work.data());
}

}  // namespace gralvo
