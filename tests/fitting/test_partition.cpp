/*
 * Checks the random partition of an age range into classes, with the generator and the sort it
 * relies on. It covers ran1's sequence and reseeding, parti's class boundaries for fixed seeds,
 * the rules every accepted partition keeps, the refusal of ranges too small for the count, the
 * capacity warning with its release-dependent pause, and ranki's sort and run-ending messages.
 * Each case builds its own ScriptedConsole and RandomStream, so captured output and generator
 * state start empty. console.out() returns everything written, and expect_stop runs code that must
 * end the run and reports its status.
 */
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fitting/partition.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;

// Builds the expected pass-count message with the count right-aligned in five columns: 1 gets four
// spaces before it, 295 gets two.
std::string count_passes_line(int passes) {
  const std::string n = std::to_string(passes);
  return "\n             This partition required " + std::string(5 - n.size(), ' ') + n + " passes.\n";
}

// Seeds -1 and 0 must yield the same five draws, and ran1 leaves idum positive so later calls
// continue the sequence instead of restarting it.
TEST(Ran1, PublishedSequenceFromNonPositiveSeeds) {
  for (std::int32_t seed : {-1, 0}) {
    RandomStream stream;
    std::int32_t idum = seed;
    const std::array<float, 5> expected{0.41599935f, 0.091964893f, 0.75641048f, 0.52970022f, 0.93043649f};
    for (float e : expected) EXPECT_EQ(stream.ran1(idum), e) << "seed " << seed;
    EXPECT_GT(idum, 0);
  }
}

// Every draw stays strictly inside (0, 1), and setting idum to the same negative seed again
// restarts the sequence at its first value.
TEST(Ran1, NegativeSeedRestartsAPositiveOneContinues) {
  RandomStream stream;
  std::int32_t idum = -7;
  const float first = stream.ran1(idum);
  for (int i = 0; i < 100; ++i) {
    const float r = stream.ran1(idum);
    EXPECT_GT(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
  idum = -7;  // restart from the same seed
  EXPECT_EQ(stream.ran1(idum), first);
}

// A seed with the expected ia[0..4], the two ends and three inner boundaries of four classes.
struct PartiCase {
  std::int32_t seed;
  std::array<std::int32_t, 5> bounds;
};

// The table shows that the seed's sign does not change the classes, and that 0 and INT_MIN give
// the classes of seed 1; every case succeeds on its first pass.
TEST(Parti, FourClassesFromTenToFifty) {
  const PartiCase cases[] = {
      {1, {10, 14, 27, 40, 50}},  {-1, {10, 14, 27, 40, 50}},       {0, {10, 14, 27, 40, 50}},
      {12345, {10, 18, 23, 47, 50}}, {-12345, {10, 18, 23, 47, 50}}, {INT_MIN, {10, 14, 27, 40, 50}},
  };
  for (const PartiCase& c : cases) {
    ScriptedConsole console;
    RandomStream stream;
    std::array<std::int32_t, 56> ia{};
    // Capacity 51 and four classes over ages 10..50, so ia[0] must be 10 and ia[4] must be 50.
    ASSERT_TRUE(stream.parti(console.io, Release::gralvo25w, 51, 4, 10, 50, c.seed, ia.data()));
    EXPECT_EQ((std::array<std::int32_t, 5>{ia[0], ia[1], ia[2], ia[3], ia[4]}), c.bounds) << "seed " << c.seed;
    EXPECT_EQ(console.out(), count_passes_line(1)) << "seed " << c.seed;
  }
}

// The classes depend on the seed argument alone: 57 draws from another seed between the two calls
// leave the second result equal to the first.
TEST(Parti, SameSeedSameClassesWhateverWasDrawnBefore) {
  ScriptedConsole console;
  RandomStream stream;
  std::array<std::int32_t, 56> first{}, again{};
  ASSERT_TRUE(stream.parti(console.io, Release::gralvo25w, 51, 9, 1, 200, 77, first.data()));
  std::int32_t idum = -3;
  for (int i = 0; i < 57; ++i) stream.ran1(idum);
  ASSERT_TRUE(stream.parti(console.io, Release::gralvo25w, 51, 9, 1, 200, 77, again.data()));
  EXPECT_EQ(first, again);
}

// Every accepted partition: ends in place, inner boundaries ascending,
// distinct, inside ifirst..ilast-1 and the smallest not 0.
void expect_valid(const std::vector<std::int32_t>& ia, int n, int ifirst, int ilast) {
  EXPECT_EQ(ia[0], ifirst);
  EXPECT_EQ(ia[static_cast<std::size_t>(n)], ilast);
  EXPECT_NE(ia[1], 0);
  for (int k = 1; k < n; ++k) {
    EXPECT_GE(ia[static_cast<std::size_t>(k)], ifirst);
    EXPECT_LE(ia[static_cast<std::size_t>(k)], ilast - 1);
    if (k > 1) {
      EXPECT_LT(ia[static_cast<std::size_t>(k - 1)], ia[static_cast<std::size_t>(k)]);
    }
  }
}

// With two classes over 1..3 the single inner boundary is 1 or 2; a boundary of 1 makes the first
// class the single age 1, and some seed among the 40 must draw it.
TEST(Parti, TwoClassesMayStartWithASingleAge) {
  bool single_age_seen = false;
  for (std::int32_t seed = 1; seed <= 40; ++seed) {
    ScriptedConsole console;
    RandomStream stream;
    std::vector<std::int32_t> ia(56);
    ASSERT_TRUE(stream.parti(console.io, Release::gralvo25w, 51, 2, 1, 3, seed, ia.data()));
    expect_valid(ia, 2, 1, 3);
    single_age_seen = single_age_seen || ia[1] == 1;
  }
  EXPECT_TRUE(single_age_seen) << "no seed gave the boundaries 1, 1, 3";
}

// Nine distinct inner boundaries must fit among the eleven ages 1..11, so most passes fail and
// seed 5 needs 295 of them.
TEST(Parti, CloseToTheLimitTakesManyPasses) {
  ScriptedConsole console;
  RandomStream stream;
  std::vector<std::int32_t> ia(56);
  ASSERT_TRUE(stream.parti(console.io, Release::gralvo25w, 51, 10, 1, 12, 5, ia.data()));
  expect_valid(ia, 10, 1, 12);
  // The pass count for this seed follows from ran1 and the partition rule
  // alone, worked out by hand from the generator's sequence.
  EXPECT_EQ(console.out(), count_passes_line(295));
}

// Three classes over 0..3 need two inner boundaries among 1 and 2 once 0 is excluded, so every
// seed gives 0, 1, 2, 3.
TEST(Parti, ZeroCannotBeTheSmallestBoundary) {
  for (std::int32_t seed = 1; seed <= 20; ++seed) {
    ScriptedConsole console;
    RandomStream stream;
    std::vector<std::int32_t> ia(56);
    ASSERT_TRUE(stream.parti(console.io, Release::gralvo25w, 51, 3, 0, 3, seed, ia.data()));
    EXPECT_EQ((std::array<std::int32_t, 4>{ia[0], ia[1], ia[2], ia[3]}), (std::array<std::int32_t, 4>{0, 1, 2, 3}));
  }
}

TEST(Parti, ARangeTooSmallForTheCountIsRefusedAtOnce) {
  struct Case {
    int n, ifirst, ilast;
  };
  // More inner boundaries than distinct ages: 12 of 11, 1 of none (S = E),
  // 3 of 2 (0 cannot be the smallest), 1 of none (an inverted range).
  for (const Case& c : {Case{13, 1, 12}, Case{2, 5, 5}, Case{4, 0, 3}, Case{3, 30, 20}}) {
    ScriptedConsole console;
    RandomStream stream;
    // The -5 fill shows that a refused range returns false without writing ia or the console.
    std::vector<std::int32_t> ia(56, -5);
    EXPECT_FALSE(stream.parti(console.io, Release::gralvo25w, 51, c.n, c.ifirst, c.ilast, 1, ia.data()))
        << c.n << " classes in " << c.ifirst << ".." << c.ilast;
    EXPECT_EQ(console.out(), "");
    EXPECT_EQ(ia, std::vector<std::int32_t>(56, -5));
  }
}

// Five classes with a capacity of 3 warn, pause, and then partition into three classes; the pause
// text depends on the release.
TEST(Parti, MoreClassesThanTheCapacityWarnsWaitsAndUsesTheCapacity) {
  {
    ScriptedConsole console("x\n\n");  // an unreadable answer asks again
    RandomStream stream;
    std::vector<std::int32_t> ia(56);
    ASSERT_TRUE(stream.parti(console.io, Release::gralvo25w, 3, 5, 10, 50, 1, ia.data()));
    expect_valid(ia, 3, 10, 50);
    const std::string out = console.out();
    // Position 0 means the warning is the first thing written.
    EXPECT_EQ(out.find("\n             In Partita n > mxcl. See?     5    3\n             n = mxcl will be used.\n"), 0u)
        << out;
    const std::string prompt = "\n             Hit RETURN to continue ";
    const auto first = out.find(prompt);
    ASSERT_NE(first, std::string::npos) << out;
    // The unreadable x must make the prompt appear a second time before the empty line is
    // accepted.
    EXPECT_NE(out.find(prompt, first + 1), std::string::npos) << "prompt not repeated:\n" << out;
    EXPECT_NE(out.find("This partition required"), std::string::npos);
  }
  {
    ScriptedConsole console("\n");
    RandomStream stream;
    std::vector<std::int32_t> ia(56);
    // The older release pauses with its own line and never prints the Hit RETURN prompt.
    ASSERT_TRUE(stream.parti(console.io, Release::gralvo24, 3, 5, 10, 50, 1, ia.data()));
    expect_valid(ia, 3, 10, 50);
    const std::string out = console.out();
    EXPECT_NE(out.find("n = mxcl will be used.\nNota bene. Press \"RETURN\" to continue.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Hit RETURN"), std::string::npos) << out;
  }
}

// ranki sorts ascending in place and keeps duplicates; with n of 1 it leaves the array unchanged.
// A count below 1 or above the capacity writes a message, waits for a line and ends the run with
// status 0, and the release chooses the wait text.
TEST(Ranki, SortsAndEndsTheRunOnABadCount) {
  ScriptedConsole sorted;
  std::vector<std::int32_t> ia{5, -2, 9, 5, 0, 1};
  ranki(sorted.io, Release::gralvo25w, 51, 6, ia.data());
  EXPECT_EQ(ia, (std::vector<std::int32_t>{-2, 0, 1, 5, 5, 9}));
  std::vector<std::int32_t> one{4, 3};
  ranki(sorted.io, Release::gralvo25w, 51, 1, one.data());
  EXPECT_EQ(one, (std::vector<std::int32_t>{4, 3}));
  EXPECT_EQ(sorted.out(), "");

  struct Case {
    Release release;
    int n;
    const char* message;
    const char* wait;
  };
  for (const Case& c : {Case{Release::gralvo25w, 0, "\n In Ranki n < 1.:     0\n", "\n             Hit RETURN to Terminate Program "},
                        Case{Release::gralvo25c, 52, "\n In Ranki n > mxcl.:    52   51\n", "\n             Hit RETURN to Terminate Program "},
                        Case{Release::gralvo24, 0, "\n In Ranki n < 1.:     0\n", "Bye.\n"}}) {
    ScriptedConsole console("\n");
    std::vector<std::int32_t> v(60);
    const RunEnd end = console.expect_stop([&] { ranki(console.io, c.release, 51, c.n, v.data()); });
    EXPECT_EQ(end.status, 0);
    // rfind at position 0 checks that the output begins with the message followed by the wait
    // text.
    EXPECT_EQ(console.out().rfind(std::string(c.message) + c.wait, 0), 0u) << console.out();
  }
}

TEST(Parti, FewerThanTwoClassesEndTheRunInRanki) {
  // The sort is handed one value fewer than the count; the most negative
  // count is handed itself, as the count above it is.
  struct Case {
    int n;
    const char* message;
  };
  // Counts of 1 and -5 reach the sort as 0 and -6, and counts too wide for the five-column field
  // print as five asterisks.
  for (const Case& c : {Case{1, "\n In Ranki n < 1.:     0\n"}, Case{-5, "\n In Ranki n < 1.:    -6\n"},
                        Case{INT_MIN + 1, "\n In Ranki n < 1.: *****\n"},
                        Case{INT_MIN, "\n In Ranki n < 1.: *****\n"}}) {
    ScriptedConsole console("\n");
    RandomStream stream;
    std::vector<std::int32_t> ia(56);
    const RunEnd end = console.expect_stop(
        [&] { stream.parti(console.io, Release::gralvo25w, 51, c.n, 10, 50, 1, ia.data()); });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(console.out(), std::string(c.message) + "\n             Hit RETURN to Terminate Program ") << c.n;
  }
}

}  // namespace
}  // namespace gralvo
