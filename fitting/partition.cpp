#include "fitting/partition.hpp"
#include "records/console_dialogue.hpp"
#include "records/stop_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace gralvo {

namespace {

constexpr std::int32_t kIa = 16807;
constexpr std::int32_t kIm = 2147483647;
constexpr std::int32_t kIq = 127773;
constexpr std::int32_t kIr = 2836;
constexpr std::int32_t kNdiv = 1 + (kIm - 1) / 32;  // 67108864
constexpr float kAm = 1.0f / static_cast<float>(kIm);
constexpr float kRnmx = static_cast<float>(1.0 - 1.2e-7);

// One step of the minimal standard generator, 16807*idum mod (2^31 - 1),
// without overflow (Schrage).
void advance(std::int32_t& idum) {
  const std::int32_t k = idum / kIq;
  idum = kIa * (idum - k * kIq) - kIr * k;
  if (idum < 0) idum += kIm;
}

}  // namespace

float RandomStream::ran1(std::int32_t& idum) {
  if (idum <= 0 || iy_ == 0) {
    // -idum of the most negative seed wraps round to itself, hence the 1.
    idum = (idum == std::numeric_limits<std::int32_t>::min()) ? 1 : std::max(-idum, 1);
    for (int j = 40; j >= 1; --j) {
      advance(idum);
      if (j <= 32) iv_[static_cast<std::size_t>(j - 1)] = idum;
    }
    iy_ = iv_[0];
  }
  advance(idum);
  const std::int32_t j = 1 + iy_ / kNdiv;
  iy_ = iv_[static_cast<std::size_t>(j - 1)];
  iv_[static_cast<std::size_t>(j - 1)] = idum;
  return std::min(static_cast<float>(iy_) * kAm, kRnmx);
}

void ranki(Records& io, Release release, int mxcl, int n, std::int32_t* ia) {
  static const Layout kMany("(/1x,'In Ranki n > mxcl.: ',2i5)");
  static const Layout kFew("(/1x,'In Ranki n < 1.: ',i5)");
  if (n > mxcl || n < 1) {
    const StopClosing stop = is_gralvo24(release) ? StopClosing::pause(StopPause::bye)
                                                  : StopClosing::wait(TerminatePrompt::program_indented_capital);
    if (n > mxcl) stop_run(io, kMany, {n, mxcl}, stop);
    stop_run(io, kFew, {n}, stop);
  }
  if (n == 1) return;
  for (int i = 0; i < n - 1; ++i) {
    int least = i;
    for (int k = i + 1; k < n; ++k) {
      if (ia[k] < ia[least]) least = k;
    }
    std::swap(ia[i], ia[least]);
  }
}

PartitionOutcome RandomStream::parti(Records& io, Release release, int mxcl, int n, int ifirst, int ilast,
                                     int iseed, std::int32_t* ia, int max_passes) {
  static const Layout kCapacity("(/13x,'In Partita n > mxcl. See? ',2i5)");
  static const Layout kUseCapacity("(13x,'n = mxcl will be used.')");
  static const Layout kPrompt("(/13x,'Hit RETURN to continue ',$)");
  static const Layout kPasses("(/13x,'This partition required ',i5,' passes.')");

  if (n > mxcl) {
    io.write(kConsole, kCapacity, {n, mxcl});
    io.write(kConsole, kUseCapacity, {});
    if (is_gralvo24(release)) {
      io.pause("Nota bene. Press \"RETURN\" to continue.");
    } else {
      wait_for_answer(io, kPrompt);
    }
    n = mxcl;
  }
  // The inner boundaries, one fewer than the classes. The most negative count
  // is kept as it is: like the count above it, it ends the run in the sort.
  const int m = n > std::numeric_limits<int>::min() ? n - 1 : n;

  // Inner boundaries come from ifirst..ilast-1, and 0 cannot be the smallest;
  // more of them than there are distinct values could never be drawn.
  const std::int64_t room = (ifirst == 0) ? std::int64_t{ilast} - 1 : std::int64_t{ilast} - ifirst;
  if (m >= 1 && m > room) return {PartitionOutcome::Kind::no_room, 0};

  // -|iseed| without overflow, so the first draw restarts the generator.
  std::int32_t idum = (iseed < 0) ? iseed : -iseed;
  int passes = 0;
  const float width = static_cast<float>(ilast - ifirst);
  for (;;) {
    passes = passes + 1;
    for (int k = 2; k <= n; ++k) {
      const float draw = ran1(idum) * width + 0.5f;
      ia[k - 1] = ifirst + static_cast<std::int32_t>(std::trunc(draw));
    }
    ranki(io, release, mxcl, m, ia + 1);
    bool rejected = ia[1] == 0 || ia[n - 1] == ilast;
    for (int k = 2; k <= n - 1 && !rejected; ++k) rejected = ia[k - 1] == ia[k];
    if (!rejected) break;
    if (passes >= max_passes) return {PartitionOutcome::Kind::gave_up, passes};
  }
  ia[0] = ifirst;
  ia[n] = ilast;
  io.write(kConsole, kPasses, {passes});
  return {PartitionOutcome::Kind::drawn, passes};
}

}  // namespace gralvo
