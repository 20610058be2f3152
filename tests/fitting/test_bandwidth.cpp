/*
 * Checks the conversion from spline bandwidth to smoothing parameter p and back, using worked
 * values and an exact round trip over the integer bandwidths. It also covers the stops that end a
 * run when a bandwidth is below 2 or p lies outside (0,24]. For out-of-range p, the two releases
 * differ only in the closing prompt.
 */
#include "fitting/bandwidth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;

TEST(Bandwidth, BandwidthToPMatchesWorkedValues) {
  struct Case {
    float bw;
    double p;
    double half_unit;  // half a unit of the last digit given
  };
  const Case cases[] = {
      {2.0f, 23.999999999999820, 5e-15},      {3.0f, 9.0000009085, 5e-11},
      {5.0f, 1.2406774867, 5e-11},            {10.0f, 0.077908775710, 5e-13},
      {20.0f, 0.0048703876403, 5e-14},        {30.0f, 0.00096206260575, 5e-15},
      {50.0f, 0.00012468360706, 5e-15},       {100.0f, 0.0000077927279813, 5e-17},
      {1000.0f, 7.79e-10, 5e-13},
  };
  ScriptedConsole console;
  // Each expected p is a rounded worked value, so its tolerance is half a unit of the last digit
  // it shows.
  for (const Case& c : cases) EXPECT_NEAR(sb1bw2p(console.io, c.bw), c.p, c.half_unit) << "bw " << c.bw;
  // A strict check that the result at bandwidth 2 stays just below 24, the top of the range
  // sb1p2bw accepts.
  EXPECT_LT(sb1bw2p(console.io, 2.0f), 24.0);
  EXPECT_EQ(console.out(), "");
}

TEST(Bandwidth, PToBandwidthMatchesWorkedValues) {
  const std::pair<double, float> cases[] = {{24.0, 2.0f},        {12.0, 2.7645092f},   {1.0, 5.2784262f},
                                            {0.1, 9.3948288f},   {0.01, 16.707800f},   {0.001, 29.711329f}};
  ScriptedConsole console;
  for (const auto& [p, bw] : cases) {
    // Exact float equality: both releases must give the same bandwidth for every p listed.
    EXPECT_EQ(sb1p2bw(console.io, Release::gralvo25w, p), bw) << "p " << p;
    EXPECT_EQ(sb1p2bw(console.io, Release::gralvo24, p), bw) << "p " << p;
  }
}

TEST(Bandwidth, EveryIntegerBandwidthComesBackUnchanged) {
  ScriptedConsole console;
  for (int b = 2; b <= 1000; ++b) {
    const float bw = static_cast<float>(b);
    // ASSERT stops at the first bandwidth that fails, so one fault yields one message.
    ASSERT_EQ(sb1p2bw(console.io, Release::gralvo25w, sb1bw2p(console.io, bw)), bw);
  }
}

constexpr const char* kProgrammerPause =
    "This should not happen. Press RETURN to stop. Call the nearest programmer.\n";

TEST(Bandwidth, BandwidthBelowTwoEndsTheRun) {
  ScriptedConsole console("\n");
  // The value sits just below 2, so it exercises the boundary of the check.
  const RunEnd end = console.expect_stop([&] { sb1bw2p(console.io, 1.9999999f); });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(console.out(), std::string("\n In sb1bw2p bw < 2.\n") + kProgrammerPause);
}

TEST(Bandwidth, PoutsideItsRangeEndsTheRun) {
  struct Case {
    double p;
    const char* field;  // the value as the message shows it
  };
  // The message shows p in Fortran D-exponent form with a blank sign column for non-negative
  // values.
  const Case cases[] = {{0.0, " 0.0000000000D+00"}, {-1.0, "-0.1000000000D+01"}, {24.000001, " 0.2400000100D+02"}};
  for (const Case& c : cases) {
    const std::string first = std::string("\n In sb1p2bw p is not in (0,24]. ") + c.field + "\n";
    {
      // The later release asks for RETURN, and asks again after an answer it
      // cannot read.
      ScriptedConsole console("x\n\n");
      // The unreadable "x" is answered with the prompt again, so it appears twice before the empty
      // line ends the run.
      const RunEnd end = console.expect_stop([&] { sb1p2bw(console.io, Release::gralvo25w, c.p); });
      EXPECT_EQ(end.status, 0);
      const std::string prompt = "\n Hit RETURN to Terminate program : ";
      EXPECT_EQ(console.out(),
                first + "             This should not happen. Call the nearest programmer\n" + prompt + prompt);
    }
    {
      ScriptedConsole console("\n");
      const RunEnd end = console.expect_stop([&] { sb1p2bw(console.io, Release::gralvo24, c.p); });
      EXPECT_EQ(end.status, 0);
      EXPECT_EQ(console.out(), first + kProgrammerPause);
    }
  }
}

}  // namespace
}  // namespace gralvo
