// The bound on the passes of the random partition: a draw that succeeds within
// it is the draw an unbounded one makes, and one that does not gives up after
// exactly the allowed passes, writing nothing.
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "fitting/partition.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;

struct Draw {
  PartitionOutcome outcome;
  std::array<std::int32_t, 56> ia{};
  std::string out;
};

Draw draw(int n, int ifirst, int ilast, int seed, int max_passes) {
  ScriptedConsole console;
  RandomStream stream;
  Draw d;
  d.outcome = stream.parti(console.io, Release::gralvo25w, 51, n, ifirst, ilast, seed, d.ia.data(), max_passes);
  d.out = console.out();
  return d;
}

TEST(PartitionBound, ADrawWithinTheBoundIsUnchangedAndOnePassFewerGivesUp) {
  struct Case {
    int n, ifirst, ilast, seed;
  };
  // One pass, a few, and hundreds (nine inner boundaries among eleven ages).
  for (const Case& c : {Case{4, 10, 50, 1}, Case{20, 1, 40, 3}, Case{10, 1, 12, 5}, Case{10, 1, 12, 9}}) {
    const Draw product = draw(c.n, c.ifirst, c.ilast, c.seed, kPartitionPasses);
    ASSERT_EQ(product.outcome.kind, PartitionOutcome::Kind::drawn) << c.n << " classes, seed " << c.seed;
    const int passes = product.outcome.passes;
    EXPECT_EQ(product.out, "\n             This partition required " + std::string(5 - std::to_string(passes).size(), ' ') +
                               std::to_string(passes) + " passes.\n");

    const Draw tight = draw(c.n, c.ifirst, c.ilast, c.seed, passes);
    EXPECT_TRUE(tight.outcome) << c.n << " classes, seed " << c.seed;
    EXPECT_EQ(tight.ia, product.ia);
    EXPECT_EQ(tight.out, product.out);

    if (passes > 1) {
      const Draw short_of_it = draw(c.n, c.ifirst, c.ilast, c.seed, passes - 1);
      EXPECT_EQ(short_of_it.outcome.kind, PartitionOutcome::Kind::gave_up);
      EXPECT_EQ(short_of_it.outcome.passes, passes - 1);
      EXPECT_EQ(short_of_it.out, "");
    }
  }
}

TEST(PartitionBound, ACountThatFitsTheRangeOnlyJustGivesUp) {
  // 49 inner boundaries among the 65 ages 192..256: a pass succeeds about
  // once in 1e11 draws.
  const Draw d = draw(50, 192, 257, 1, 2000);
  EXPECT_FALSE(d.outcome);
  EXPECT_EQ(d.outcome.kind, PartitionOutcome::Kind::gave_up);
  EXPECT_EQ(d.outcome.passes, 2000);
  EXPECT_EQ(d.out, "");
}

TEST(PartitionBound, ARangeThatCannotHoldTheCountDrawsNothing) {
  const Draw d = draw(3, 192, 192, 1, 10);
  EXPECT_EQ(d.outcome.kind, PartitionOutcome::Kind::no_room);
  EXPECT_EQ(d.outcome.passes, 0);
}

}  // namespace
}  // namespace gralvo
