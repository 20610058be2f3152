#include "fitting/vector_stats.hpp"
#include "records/stop_run.hpp"

#include <cmath>

namespace gralvo {

void amstds(Records& io, Release release, int lmax, int l, float* x, float& xmean, float& xstd, int iop) {
  static const Layout kTooMany("(/13x,'In amstd l > lmax:',2i5)");
  static const Layout kNone("(/13x,'In amstd l \xB2" " 0:',i5)");
  static const Layout kCode("(/13x,'In amstds iop is not in [1,7]: ',i5)");
  static const Layout kSingle("(/13x,'In amstds l = 1 and you want an std?" "?')");  // split: no trigraph

  const bool want_mean = (iop & kStatsMean) != 0;
  const bool want_deviation = (iop & kStatsDeviation) != 0;
  const bool want_standardise = (iop & kStatsStandardise) != 0;
  // A call no sound caller makes ends the run after its message: the earlier
  // release pauses with "Bye.", the later ones wait for RETURN.
  const StopClosing stop =
      is_gralvo24(release) ? StopClosing::pause(StopPause::bye) : StopClosing::wait(TerminatePrompt::terminate);
  if (l > lmax) stop_run(io, kTooMany, {l, lmax}, stop);
  if (l <= 0) stop_run(io, kNone, {l}, stop);
  if (iop < 1 || iop > 7) stop_run(io, kCode, {iop}, stop);
  if (l == 1 && want_deviation) stop_run(io, kSingle, {}, stop);

  double mean = 0.0;
  if (want_mean) {
    double sum = 0.0;
    for (int i = 0; i < l; ++i) sum += static_cast<double>(x[i]);
    mean = sum / static_cast<double>(l);
    xmean = static_cast<float>(mean);
  }
  if (want_deviation) {
    const double centre = want_mean ? mean : static_cast<double>(xmean);
    double sum = 0.0;
    for (int i = 0; i < l; ++i) {
      const double d = static_cast<double>(x[i]) - centre;
      sum += d * d;
    }
    xstd = static_cast<float>(std::sqrt(sum / static_cast<double>(l - 1)));
  }
  if (want_standardise) {
    const float m = xmean;
    const float s = xstd;
    if (s == 0.0f) {
      // Nothing to scale by: the values become their deviations from the mean.
      for (int i = 0; i < l; ++i) x[i] = x[i] - m;
    } else {
      for (int i = 0; i < l; ++i) x[i] = (x[i] - m) / s;
    }
  }
}

}  // namespace gralvo
