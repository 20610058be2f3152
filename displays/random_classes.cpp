#include "displays/random_classes.hpp"

#include <algorithm>
#include <cstdint>

#include "records/console_dialogue.hpp"

namespace gralvo {

namespace {


// The class capacity handed to the random partition: one more than the
// kMaxAgeClasses classes the dialog lets through, so its own warning about a
// count above its capacity never comes, and the kMaxAgeClasses + 1 boundaries
// of the most classes fit the ClassEntries they are drawn into.
constexpr int kPartitionCapacity = kMaxAgeClasses + 1;
static_assert(kPartitionCapacity + 1 <= kClassEntries);

// The age range and the seed of a random partition, as the user typed them.
struct RandomRequest {
  int first = 0;  // lowest start age
  int last = 0;   // highest stop age
  int seed = 0;
};

// The number of classes, asked until it is at most max_classes.
int read_random_count(Records& io, int max_classes) {
  static const Layout kCount("(//13x,'Enter number of random age classes to create.')");
  static const Layout kCountLimit("(13x,'Value cannot exceed [',i2,']   : ',$)");
  static const Layout kCountTooHigh("(/13x,'WARNING. Number of age classes requested exceeds')");
  static const Layout kMaximumAllowed("(13x,'maximum allowed [',i2,']')");
  for (;;) {
    io.write(kConsole, kCount, {});
    io.write(kConsole, kCountLimit, {max_classes});
    const int count = read_list_int(io);
    if (count <= max_classes) return count;
    io.write(kConsole, kCountTooHigh, {});
    io.write(kConsole, kMaximumAllowed, {max_classes});
  }
}

// The lowest start age (agemin..agemax), the highest stop age (start..agemax)
// and the seed.
RandomRequest read_random_range(Records& io, int agemin, int agemax) {
  static const Layout kStart("(/13x,'Enter minimum start age. Must be in the range of')");
  static const Layout kStop("(/13x,'Enter maximum stop age.  Must be in the range of')");
  static const Layout kRange("(13x,'[',i4,',',i4,'] : ',$)");
  static const Layout kStartGreaterThan("(/13x,'WARNING. Minimum start age must be greater than [',i2,']')");
  static const Layout kStartLessThan("(13x,'and less than [',i2,']')");
  static const Layout kStopLessThan("(/13x,'WARNING. Maximum age must be less than [',i2,']')");
  static const Layout kStopGreaterThan("(13x,'and greater than [',i2,']')");
  static const Layout kSeed("(/13x,'Enter seed for random number generator [any integer] : ',$)");
  RandomRequest r;
  for (;;) {
    io.write(kConsole, kStart, {});
    io.write(kConsole, kRange, {agemin, agemax});
    r.first = read_list_int(io);
    if (r.first >= agemin && r.first <= agemax) break;
    io.write(kConsole, kStartGreaterThan, {agemin});
    io.write(kConsole, kStartLessThan, {agemax});
  }
  for (;;) {
    io.write(kConsole, kStop, {});
    io.write(kConsole, kRange, {r.first + 1, agemax});
    r.last = read_list_int(io);
    if (r.last <= agemax && r.last >= r.first) break;
    io.write(kConsole, kStopLessThan, {agemax});
    io.write(kConsole, kStopGreaterThan, {r.first + 1});
  }
  io.write(kConsole, kSeed, {});
  r.seed = read_list_int(io);
  return r;
}

// Why the draw of nclass classes over `r` found no partition; the dialog then
// asks for all four values again.
void explain_no_partition(Records& io, int nclass, const RandomRequest& r, const PartitionOutcome& outcome) {
  static const Layout kCannotDraw("(/13x,'WARNING. ',i2,' random age classes cannot be drawn')");
  static const Layout kRangeHolds("(13x,'between the ages ',i4,' and ',i4,'; that range holds')");
  static const Layout kAtMost("(13x,'at most ',i4,' classes. Enter the values again.')");
  static const Layout kFewerThanTwo("(13x,'fewer than the 2 classes a random partition needs.')");
  static const Layout kNotFound("(/13x,'WARNING. No partition into ',i2,' random age classes')");
  static const Layout kPassesTried("(13x,'between the ages ',i4,' and ',i4,' was found in ',i8,' passes.')");
  static const Layout kFewerOrWider("(13x,'Fewer classes or a wider range will do.')");
  static const Layout kEnterAgain("(13x,'Enter the values again.')");
  if (outcome.kind == PartitionOutcome::Kind::gave_up) {
    // The count fits the range, but so tightly that the draw almost never
    // finds a partition: asking again spares an endless wait.
    io.write(kConsole, kNotFound, {nclass});
    io.write(kConsole, kPassesTried, {r.first, r.last, outcome.passes});
    write_lines(io, {&kFewerOrWider, &kEnterAgain});
    return;
  }
  // The inner boundaries are distinct ages from first to last-1 (0 cannot
  // be the smallest), so the range holds one class more than it has such
  // ages. Asking again is the only way on: the draw could never finish.
  const std::int64_t inner = r.first == 0 ? std::int64_t{r.last} - 1 : std::int64_t{r.last} - r.first;
  const int most = static_cast<int>(std::clamp<std::int64_t>(inner + 1, 0, 9999));
  io.write(kConsole, kCannotDraw, {nclass});
  io.write(kConsole, kRangeHolds, {r.first, r.last});
  // A single class is no partition (a count of 1 ends the run in the sort),
  // so a range without an inner boundary is not offered as holding one.
  if (most >= 2) {
    io.write(kConsole, kAtMost, {most});
  } else {
    write_lines(io, {&kFewerThanTwo, &kEnterAgain});
  }
}

}  // namespace

void gralvoparti(Records& io, Release release, RandomStream& random, int max_classes, int agemin, int agemax,
                 ClassEntries& start, ClassEntries& stop, int& nclass, int max_passes) {
  for (;;) {
    nclass = read_random_count(io, max_classes);
    const RandomRequest request = read_random_range(io, agemin, agemax);
    ClassEntries boundaries{};
    const PartitionOutcome outcome = random.parti(io, release, kPartitionCapacity, nclass, request.first,
                                                  request.last, request.seed, boundaries.data(), max_passes);
    if (outcome) {
      for (int k = 1; k <= nclass; ++k) {
        start[k - 1] = boundaries[k - 1];
        stop[k - 1] = boundaries[k];
      }
      return;
    }
    explain_no_partition(io, nclass, request, outcome);
  }
}

}  // namespace gralvo
