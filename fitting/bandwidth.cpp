/*
 * Converts between a spline bandwidth and the smoothing parameter p, ending the run on an argument
 * out of range.
 */
#include "fitting/bandwidth.hpp"
#include "records/stop_run.hpp"

#include <cmath>
#include <cstdint>

namespace gralvo {

double sb1bw2p(Records& io, float bw) {
  if (bw < 2.0f) {
    static const Layout kBelowTwo("(/1x,'In sb1bw2p bw < 2.')");
    stop_run(io, kBelowTwo, {}, kProgrammerPause);
  }
  // For bw = 4, c = cos(pi/2) - 1 = -1 and p = 6*1/2 = 3.
  const double c = std::cos(kTwoPiSingle / static_cast<double>(bw)) - 1.0;
  return (6.0 * c) * c / (c + 3.0);
}

float sb1p2bw(Records& io, Release release, double p) {
  if (p <= 0.0 || p > 24.0) {
    static const Layout kOutside("(/1x,'In sb1p2bw p is not in (0,24]. ',d17.10)");
    stop_run(io, kOutside, {p},
             is_gralvo24(release) ? kProgrammerPause
                                  : StopClosing::wait(TerminatePrompt::program, ProgrammerLine::indented));
  }
  // c is the non-positive root of 6c^2 - p*c - 3p = 0, i.e. cos(w) - 1 of the
  // bandwidth sought.
  const double a = p / 12.0;
  // For p = 3, a = 0.25 and c = 0.25 - 1.25 = -1, so acos(0) gives bw = 4 back.
  const double c = a - std::sqrt((a + 6.0) * a);
  return static_cast<float>(kTwoPiSingle / std::acos(1.0 + c));
}

}  // namespace gralvo
