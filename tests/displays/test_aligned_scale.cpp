// Autoscale of the aligned-series display: the value-axis top, the axis
// windows and the three tick tables at their boundaries.
#include <gtest/gtest.h>

#include "displays/aligned_series_display.hpp"

namespace gralvo {
namespace {

TEST(AlignedScale, ValueAxisTopAndTicks) {
  struct Case {
    float ymax;
    float top;
    TickPair ticks;
  };
  const Case cases[] = {
      {3.2f, 4.0f, {1.0f, 10}},  {3.99f, 4.0f, {1.0f, 10}}, {4.0f, 5.0f, {1.0f, 10}},
      {9.3f, 10.0f, {1.0f, 5}},  {10.0f, 11.0f, {4.0f, 4}}, {0.2f, 1.0f, {0.5f, 5}},
      {0.5f, 1.0f, {0.5f, 5}},   {4.49f, 5.0f, {1.0f, 10}}, {4.5f, 5.0f, {1.0f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ymax);
    EXPECT_EQ(rounded_maximum(c.ymax), c.top);
    EXPECT_EQ(y_tick_pair(rounded_maximum(c.ymax)), c.ticks);
  }
}

TEST(AlignedScale, AxisWindows) {
  struct Case {
    int plotmode, ivar, agemax, iyrfirst, iyrlast;
    float ymin;
    float x_min, x_max, x_span, y_min;
    TickPair x_ticks;
  };
  const Case cases[] = {
      // calendar years: the lower end adds the remainder back (not a decade)
      {2, 1, 0, 1723, 1988, 0.0f, 1716.0f, 1990.0f, 275.0f, 0.0f, {50.0f, 5}},
      {2, 1, 0, 1729, 1980, 0.0f, 1728.0f, 1990.0f, 263.0f, 0.0f, {50.0f, 5}},
      {2, 1, 0, 1720, 1900, 0.0f, 1710.0f, 1910.0f, 201.0f, 0.0f, {50.0f, 5}},
      {2, 1, 0, 1801, 1980, 0.0f, 1792.0f, 1990.0f, 199.0f, 0.0f, {20.0f, 10}},
      {2, 1, 0, 1000, 1988, 0.0f, 990.0f, 1990.0f, 1001.0f, 0.0f, {250.0f, 5}},
      // cambial age: the span is x_max itself
      {1, 1, 200, 0, 0, 0.0f, 0.0f, 210.0f, 210.0f, 0.0f, {50.0f, 5}},
      {1, 1, 195, 0, 0, 0.0f, 0.0f, 200.0f, 200.0f, 0.0f, {20.0f, 10}},
      {1, 1, 353, 0, 0, 0.0f, 0.0f, 360.0f, 360.0f, 0.0f, {50.0f, 5}},
      {1, 1, 350, 0, 0, 0.0f, 0.0f, 360.0f, 360.0f, 0.0f, {50.0f, 5}},
      {1, 1, 490, 0, 0, 0.0f, 0.0f, 500.0f, 500.0f, 0.0f, {50.0f, 5}},
      {1, 1, 999, 0, 0, 0.0f, 0.0f, 1000.0f, 1000.0f, 0.0f, {100.0f, 10}},
      {1, 1, 1000, 0, 0, 0.0f, 0.0f, 1010.0f, 1010.0f, 0.0f, {250.0f, 5}},
      // RCS indices start just below the smallest value; other variables at 0
      {1, 3, 195, 0, 0, 0.35f, 0.0f, 200.0f, 200.0f, 0.35f - 0.1f, {20.0f, 10}},
      {1, 4, 195, 0, 0, 0.35f, 0.0f, 200.0f, 200.0f, 0.0f, {20.0f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "plotmode " << c.plotmode << " agemax " << c.agemax << " years "
                                    << c.iyrfirst << "-" << c.iyrlast);
    const AlignedScale s = autoscale(c.plotmode, c.ivar, c.agemax, c.iyrfirst, c.iyrlast, c.ymin, 5.0f);
    EXPECT_EQ(s.x_min, c.x_min);
    EXPECT_EQ(s.x_max, c.x_max);
    EXPECT_EQ(s.x_span, c.x_span);
    EXPECT_EQ(s.y_min, c.y_min);
    EXPECT_EQ(s.y_max, 5.0f);
    EXPECT_EQ(s.x_ticks, c.x_ticks);
  }
}

TEST(AlignedScale, ValueTicksLeftToPLplotWhereItRefusesThem) {
  // RCS indices of 1e5 and more: the table's 4.0 stays while PLplot takes
  // it for the axis from ymin - 0.1 to the top, and is 0 beyond; the minor
  // count and the x ticks stay as the tables give them.
  struct Case {
    int ivar;
    float ymin, top;
    float y_major;
  };
  const Case cases[] = {
      {3, 0.35f, 149990.0f, 4.0f}, {3, 0.35f, 150000.0f, 0.0f}, {3, -50.0f, 149950.0f, 0.0f},
      {3, 0.35f, 2.0e9f, 0.0f},    {1, 0.0f, 149990.0f, 4.0f},  {1, 0.0f, 1.0e6f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ivar " << c.ivar << ", " << c.ymin << " to " << c.top);
    const AlignedScale s = autoscale(1, c.ivar, 65, 0, 0, c.ymin, c.top);
    EXPECT_EQ(s.y_ticks, (TickPair{c.y_major, 4}));
    EXPECT_EQ(s.x_ticks, (TickPair{20.0f, 10}));
  }
}

TEST(AlignedScale, DepthTicksAtTheirBoundaries) {
  struct Case {
    float depth_max;
    TickPair ticks;
  };
  const Case cases[] = {
      {1.0f, {2.0f, 2}},         {20.0f, {2.0f, 2}},         {21.0f, {20.0f, 10}},
      {100.0f, {20.0f, 10}},     {101.0f, {100.0f, 4}},      {500.0f, {100.0f, 4}},
      {501.0f, {200.0f, 4}},     {1000.0f, {200.0f, 4}},     {1001.0f, {1000.0f, 4}},
      {5000.0f, {1000.0f, 4}},   {5001.0f, {2000.0f, 2}},    {10000.0f, {2000.0f, 2}},
      {10001.0f, {5000.0f, 4}},  {15000.0f, {5000.0f, 4}},   {15001.0f, {5000.0f, 2}},
      {22001.0f, {5000.0f, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth_max);
    EXPECT_EQ(depth_tick_pair(c.depth_max), c.ticks);
  }
}

TEST(AlignedScale, XTicksAtTheirBoundaries) {
  const std::pair<float, TickPair> cases[] = {
      {200.0f, {20.0f, 10}}, {201.0f, {50.0f, 5}},   {500.0f, {50.0f, 5}},
      {501.0f, {100.0f, 10}}, {1000.0f, {100.0f, 10}}, {1001.0f, {250.0f, 5}},
  };
  for (const auto& [span, ticks] : cases) {
    SCOPED_TRACE(span);
    EXPECT_EQ(x_tick_pair(span), ticks);
  }
}

}  // namespace
}  // namespace gralvo
