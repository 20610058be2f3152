// Random partition of an integer age range into classes, with its uniform
// random generator (the minimal standard generator of Park and Miller with a
// Bays-Durham shuffle table) and the sort of the drawn boundaries.
//
// Array arguments hold the program's 1-based items from element 0: ia[k-1] is
// boundary k.
#pragma once

#include <array>
#include <cstdint>

#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// The passes parti draws before it gives up on a count its range can hold in
// principle but that the draw hardly ever finds (a pass that succeeds with a
// probability of 1e-11, say). A count of passes rather than a time, so that a
// draw gives the same result on every machine; a Release build gets through
// these in about ten seconds.
inline constexpr int kPartitionPasses = 4000000;

// How a call of parti ended. Converts to true when the classes were drawn.
struct PartitionOutcome {
  enum class Kind {
    drawn,    // ia holds the boundaries
    no_room,  // the range cannot hold the count; nothing was drawn
    gave_up,  // every one of the allowed passes was rejected
  };
  Kind kind = Kind::drawn;
  int passes = 0;  // passes drawn
  explicit operator bool() const { return kind == Kind::drawn; }
};

// The random generator of the run. Its shuffle table and last output live as
// long as the object (the program keeps one for the whole run); both are zero
// at the start.
class RandomStream {
 public:
  // The next uniform number in (0, 1). An idum of 0 or below, or the first
  // call of the run, restarts the generator from that seed.
  float ran1(std::int32_t& idum);

  // Divides ifirst..ilast into n classes: ia(1) = ifirst, ia(n+1) = ilast, and
  // n-1 inner boundaries drawn at random, all passes redrawn until they are
  // distinct, none equals ilast, and the smallest is not 0. The generator
  // restarts from -|iseed| at every call, so a seed always gives the same
  // classes. Writes the number of passes on the console.
  //   mxcl  capacity in classes: above it, a warning and a wait, then mxcl
  //         classes (ia needs mxcl+1 entries then)
  // Returns no_room, without drawing or writing anything, when the range
  // cannot hold n-1 distinct inner boundaries (more than ilast-ifirst of them,
  // or ilast-1 when ifirst is 0), and gave_up, writing nothing, when
  // max_passes passes were all rejected; the caller must then ask for other
  // values. A draw that succeeds within max_passes is the draw an unbounded
  // one would make. With n below 2, ranki ends the run.
  PartitionOutcome parti(Records& io, Release release, int mxcl, int n, int ifirst, int ilast, int iseed,
                         std::int32_t* ia, int max_passes = kPartitionPasses);

 private:
  std::array<std::int32_t, 32> iv_{};  // shuffle table
  std::int32_t iy_ = 0;                // last output
};

// Sorts ia(1..n) ascending. A count below 1 or above mxcl writes a message,
// waits and ends the run.
void ranki(Records& io, Release release, int mxcl, int n, std::int32_t* ia);

}  // namespace gralvo
