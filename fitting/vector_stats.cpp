#include "fitting/vector_stats.hpp"
#include "records/console_dialogue.hpp"

#include <cmath>
#include <initializer_list>

namespace gralvo {

namespace {

// The message, the wait for RETURN (the earlier release pauses with a fixed
// text instead) and the end of the run.
[[noreturn]] void fail(Records& io, Release release, const Layout& message, std::initializer_list<Out> items) {
  static const Layout kPrompt("(/1x,'Hit RETURN to terminate ',$)");
  io.write(kConsole, message, items);
  if (is_gralvo24(release)) {
    io.pause("Bye.");
  } else {
    wait_for_answer(io, kPrompt);
  }
  io.stop();
}

}  // namespace

void amstds(Records& io, Release release, int lmax, int l, float* x, float& xmean, float& xstd, int iop) {
  static const Layout kTooMany("(/13x,'In amstd l > lmax:',2i5)");
  static const Layout kNone("(/13x,'In amstd l \xB2" " 0:',i5)");
  static const Layout kCode("(/13x,'In amstds iop is not in [1,7]: ',i5)");
  static const Layout kSingle("(/13x,'In amstds l = 1 and you want an std?" "?')");  // split: no trigraph

  const bool want_mean = (iop & kStatsMean) != 0;
  const bool want_deviation = (iop & kStatsDeviation) != 0;
  const bool want_standardise = (iop & kStatsStandardise) != 0;
  if (l > lmax) fail(io, release, kTooMany, {l, lmax});
  if (l <= 0) fail(io, release, kNone, {l});
  if (iop < 1 || iop > 7) fail(io, release, kCode, {iop});
  if (l == 1 && want_deviation) fail(io, release, kSingle, {});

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
