/*
 * Checks amstds, which works on the first l of lmax floats and, depending on iop 1 to 7, finds
 * their mean, their standard deviation, or both, and may rescale them in place. Each table case
 * starts from {1, 2, 3, 42} with l 3, so the fourth value must stay 42 and nothing may be printed.
 * Rejected arguments print a message and end the run: the gralvo25w release asks for RETURN and
 * asks again after an unreadable answer, while gralvo24 just prints Bye. A rejected call must
 * leave x, mean and sd unchanged.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fitting/vector_stats.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;

struct StatsCase {
  int iop;
  float mean_in, std_in;
  float mean_out, std_out;
  std::vector<float> x_out;
};

TEST(Amstds, CodesOnOneTwoThree) {
  const float r7 = std::sqrt(7.0f);
  // For 1, 2, 3 the mean is 2 and the deviation about it is 1 (squares 1+0+1 over l-1 = 2). About
  // a given mean of 0 the deviation is sqrt((1+4+9)/2) = sqrt 7. An input of 9 that survives shows
  // which value an iop leaves alone: iop 1 keeps the deviation, 2 and 6 keep the mean, 4 keeps
  // both, and 5 keeps the deviation and divides by it.
  const StatsCase cases[] = {
      {1, 9.0f, 9.0f, 2.0f, 9.0f, {1, 2, 3}},
      {2, 2.0f, 9.0f, 2.0f, 1.0f, {1, 2, 3}},
      {2, 0.0f, 9.0f, 0.0f, r7, {1, 2, 3}},
      {3, 9.0f, 9.0f, 2.0f, 1.0f, {1, 2, 3}},
      {7, 9.0f, 9.0f, 2.0f, 1.0f, {-1, 0, 1}},
      {4, 2.0f, 0.5f, 2.0f, 0.5f, {-2, 0, 2}},
      {5, 9.0f, 2.0f, 2.0f, 2.0f, {-0.5f, 0, 0.5f}},
      {6, 0.0f, 9.0f, 0.0f, r7, {1 / r7, 2 / r7, 3 / r7}},
  };
  for (const StatsCase& c : cases) {
    ScriptedConsole console;
    std::vector<float> x{1, 2, 3, 42};
    float mean = c.mean_in, sd = c.std_in;
    amstds(console.io, Release::gralvo25w, 4, 3, x.data(), mean, sd, c.iop);
    EXPECT_FLOAT_EQ(mean, c.mean_out) << "iop " << c.iop;
    EXPECT_FLOAT_EQ(sd, c.std_out) << "iop " << c.iop;
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(x[i], c.x_out[i]) << "iop " << c.iop << " i " << i;
    EXPECT_EQ(x[3], 42.0f);
    EXPECT_EQ(console.out(), "");
  }
}

TEST(Amstds, SingleValueAndFullCapacity) {
  ScriptedConsole console;
  std::vector<float> x{5.0f};
  float mean = 0.0f, sd = 7.0f;
  amstds(console.io, Release::gralvo25w, 1, 1, x.data(), mean, sd, 1);  // l = lmax passes
  EXPECT_EQ(mean, 5.0f);
  EXPECT_EQ(sd, 7.0f);
  EXPECT_EQ(x[0], 5.0f);
  // With l = 1, iop 5 takes the mean 5 from the one value and divides by the given 7, so x becomes
  // 0.
  amstds(console.io, Release::gralvo25w, 1, 1, x.data(), mean, sd, 5);  // standardising needs no deviation
  EXPECT_EQ(x[0], 0.0f);

  // The mean of many values is summed in double precision.
  std::vector<float> tenths(1500000, 0.1f);
  amstds(console.io, Release::gralvo25w, 1500000, 1500000, tenths.data(), mean, sd, 3);
  EXPECT_EQ(mean, 0.1f);
  EXPECT_LT(sd, 1e-6f);
}

TEST(Amstds, ZeroDeviationLeavesTheDeviationsUnscaled) {
  ScriptedConsole console;
  std::vector<float> same{4, 4, 4};
  float mean = 0.0f, sd = 0.0f;
  amstds(console.io, Release::gralvo25w, 3, 3, same.data(), mean, sd, 7);
  EXPECT_EQ(sd, 0.0f);
  EXPECT_EQ(same, (std::vector<float>{0, 0, 0}));

  std::vector<float> x{1, 2, 3};
  mean = 1.0f;
  sd = 0.0f;
  // iop 4 with a zero deviation only subtracts the given mean 1, so 1, 2, 3 become 0, 1, 2 and
  // nothing is divided by zero.
  amstds(console.io, Release::gralvo25w, 3, 3, x.data(), mean, sd, 4);
  EXPECT_EQ(x, (std::vector<float>{0, 1, 2}));
}

TEST(Amstds, WrongArgumentsEndTheRunAfterTheUserConfirms) {
  struct Case {
    int lmax, l, iop;
    std::string message;
  };
  const Case cases[] = {
      {3, 4, 1, "\n             In amstd l > lmax:    4    3\n"},
      {3, 0, 1, "\n             In amstd l \xB2 0:    0\n"},
      {3, 3, 0, "\n             In amstds iop is not in [1,7]:     0\n"},
      {3, 3, 8, "\n             In amstds iop is not in [1,7]:     8\n"},
      {3, 1, 2, "\n             In amstds l = 1 and you want an std??\n"},
      {3, 1, 7, "\n             In amstds l = 1 and you want an std??\n"},
  };
  const std::string prompt = "\n Hit RETURN to terminate ";
  for (const Case& c : cases) {
    std::vector<float> x{1, 2, 3, 4};
    float mean = 2.0f, sd = 1.0f;
    {
      ScriptedConsole console("x\n\n");  // an unreadable answer asks again
      const RunEnd end = console.expect_stop(
          [&] { amstds(console.io, Release::gralvo25w, c.lmax, c.l, x.data(), mean, sd, c.iop); });
      EXPECT_EQ(end.status, 0);
      EXPECT_EQ(console.out().rfind(c.message + prompt, 0), 0u) << console.out();
      // Searching from just past the start of the first prompt finds a second prompt, printed
      // again after the unreadable answer x.
      EXPECT_NE(console.out().find(prompt, c.message.size() + 1), std::string::npos) << console.out();
    }
    {
      ScriptedConsole console("\n");
      console.expect_stop([&] { amstds(console.io, Release::gralvo24, c.lmax, c.l, x.data(), mean, sd, c.iop); });
      EXPECT_EQ(console.out(), c.message + "Bye.\n");
    }
    EXPECT_EQ(x, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(mean, 2.0f);
    EXPECT_EQ(sd, 1.0f);
  }
}

}  // namespace
}  // namespace gralvo
