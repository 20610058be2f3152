// Answers PLplot would refuse: the limits of the axes checked against PLplot
// itself, and the appearance dialogue that refuses such an answer with a
// warning and asks again, while every answer PLplot takes keeps its effect.
#include <gtest/gtest.h>
#include <plplot.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "tests/common/scripted_console.hpp"
#include "tests/common/console_text.hpp"
#include "displays/plot_limits.hpp"
#include "displays/plot_style.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;

// PLplot's verdict on one drawing on its null device, in a child process:
// true when it drew to the end, false when it ended the run or refused an
// operation (an abort handler turns the refusal into an exit of its own).
bool plplot_takes(const std::function<void()>& draw) {
  // Flushing every C stream before the fork keeps text still buffered in the parent from being
  // written a second time by the child.
  std::fflush(nullptr);
  // PLplot runs in a child process so that an exit or abort inside it ends only the child, and the
  // PLplot state of one case never carries into the next.
  const pid_t pid = fork();
  if (pid == 0) {
    // PLplot's messages go to /dev/null; if that redirection fails, the child exits with 3, which
    // the parent counts as a refusal like any other non-zero status.
    if (!std::freopen("/dev/null", "w", stderr)) _exit(3);
    // A lambda without captures converts to the plain function pointer plsabort expects; _exit
    // skips the atexit handlers and stream flushing that exit would run in the child.
    plsabort([](PLCHAR_VECTOR) { _exit(2); });
    plsdev("null");
    plinit();
    // Two subpages, one above the other, so that pladv(0) moves to the top one, as in a two-panel
    // display.
    plssub(1, 2);
    pladv(0);
    draw();
    // Only a run that gets past plend to this _exit(0) counts as taken.
    plend();
    _exit(0);
  }
  int status = 0;
  // Waits for this child only; the status is read once it has ended.
  waitpid(pid, &status, 0);
  // Any exit code other than 0, including the 2 from the abort handler and the 3 from a failed
  // redirection, or a death by signal, gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The top panel of a display: a window and an axes box with the x spacing.
bool plplot_takes_x_axis(float spacing, float end1, float end2) {
  // The y window is fixed at 0-5 with a y spacing of 1, so only the x spacing and x ends vary from
  // call to call.
  return plplot_takes([=] {
    plvpor(0.1, 0.9, 0.2, 0.9);
    plwind(end1, end2, 0.0, 5.0);
    // Both axes ask for 10 minor intervals per major spacing.
    plbox("abcintsn", spacing, 10, "abcints", 1.0, 10);
  });
}

// The 3-D view of the dot-cloud display with the given x and z ranges.
bool plplot_takes_3d(float x1, float x2, float z1, float z2, float altitude, float z_spacing) {
  // Box base 0.8 by 0.9 and height 1.9, y fixed at 0-3, azimuth fixed at 125; x, z and altitude
  // come from the caller.
  return plplot_takes([=] {
    plvpor(0.1, 0.9, 0.1, 1.0);
    plwind(-0.9, 0.9, -0.7, 1.2);
    plw3d(0.8, 0.9, 1.9, x1, x2, 0.0, 3.0, z1, z2, altitude, 125.0);
    // The x and y boxes pass spacing 0 so PLplot chooses them; only the z axis takes the given
    // spacing.
    plbox3("bnstu", "YEAR", 0.0, 0, "bntu", "AGE CLASS", 0.0, 0, "bcdmnstuv", "MM(z)", z_spacing, 0);
  });
}

// The neighbouring representable float toward minus infinity, used to probe just inside or outside
// a bound; below(0.0f) is the smallest negative subnormal.
float below(float v) { return std::nextafter(v, -std::numeric_limits<float>::infinity()); }
float above(float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); }

// accepted is both the expected answer of tick_spacing_accepted and PLplot's own verdict, so the
// predicate and the library are checked against one table.
struct TickCase {
  const char* what;
  float spacing, end1, end2;
  bool accepted;
};

// Spacings on both sides of PLplot's limit: 1/10000 of the spacing it would
// choose for the axis (PLplot's window being 1/100000 wider at each end).
const TickCase kTickCases[] = {
    {"1/10000 of 20 on 0-100", 0.002f, 0.0f, 100.0f, true},
    {"just below it", below(0.002f), 0.0f, 100.0f, false},
    {"reversed axis", 0.002f, 100.0f, 0.0f, true},
    {"reversed axis, just below", below(0.002f), 100.0f, 0.0f, false},
    {"negative spacing by its magnitude", -0.002f, 0.0f, 100.0f, true},
    {"negative spacing just below", -below(0.002f), 0.0f, 100.0f, false},
    {"0 lets PLplot choose", 0.0f, -3.0e38f, 3.0e38f, true},
    {"0.00002 as a float lies below 2e-5 (axis 0-1)", 2.0e-5f, 0.0f, 1.0f, false},
    {"the next float above it", above(2.0e-5f), 0.0f, 1.0f, true},
    {"axis 0-3 chooses 1 through its margin", 7.0e-5f, 0.0f, 3.0f, false},
    {"axis 0-3, above 1/10000 of 1", 1.0001e-4f, 0.0f, 3.0f, true},
    {"axis 0-1.5 chooses 0.5", 4.9e-5f, 0.0f, 1.5f, false},
    {"axis 0-1.5, above 1/10000 of 0.5", 5.01e-5f, 0.0f, 1.5f, true},
    {"axis 0-1.4999 chooses 0.2", 2.01e-5f, 0.0f, 1.4999f, true},
    {"axis 0-7 chooses 2", 1.99e-4f, 0.0f, 7.0f, false},
    {"axis 0-7, above 1/10000 of 2", 2.01e-4f, 0.0f, 7.0f, true},
    {"calendar axis 1800-1990 chooses 50", 0.0049f, 1800.0f, 1990.0f, false},
    {"calendar axis, above 1/10000 of 50", 0.0051f, 1800.0f, 1990.0f, true},
    {"widest axis", 1.9e34f, -3.0e38f, 3.0e38f, false},
    {"widest axis, above its limit", 2.1e34f, -3.0e38f, 3.0e38f, true},
    {"ordinary years", 20.0f, 1850.0f, 1990.0f, true},
};

TEST(PlotLimits, TickSpacingsAsPLplotTakesThem) {
  for (const TickCase& c : kTickCases) {
    SCOPED_TRACE(c.what);
    // For example, on 0-100 PLplot chooses 20; 20/10000 = 0.002 is accepted and the float just
    // below it is refused.
    EXPECT_EQ(tick_spacing_accepted(c.spacing, c.end1, c.end2), c.accepted);
    EXPECT_EQ(plplot_takes_x_axis(c.spacing, c.end1, c.end2), c.accepted);
    // The same spacing and ends are tried as the z axis of the 3-D box, with x fixed at 1800-1990
    // and altitude 80.
    EXPECT_EQ(plplot_takes_3d(1800.0f, 1990.0f, c.end1, c.end2, 80.0f, c.spacing), c.accepted);
  }
}

TEST(PlotLimits, AxisOfNoWidthInTwoAndThreeDimensions) {
  // A 2-D window of no width is widened by PLplot by one unit at each end.
  EXPECT_TRUE(tick_spacing_accepted(5.01e-5f, 5.0f, 5.0f));
  EXPECT_TRUE(plplot_takes_x_axis(5.01e-5f, 5.0f, 5.0f));
  EXPECT_FALSE(tick_spacing_accepted(4.99e-5f, 5.0f, 5.0f));
  EXPECT_FALSE(plplot_takes_x_axis(4.99e-5f, 5.0f, 5.0f));
  // The 3-D box takes no x or z range of no width.
  EXPECT_FALSE(plplot_takes_3d(1850.0f, 1850.0f, 0.0f, 2.0f, 80.0f, 0.0f));
  EXPECT_FALSE(plplot_takes_3d(1800.0f, 1990.0f, 1.0f, 1.0f, 80.0f, 0.0f));
  // Equal ends 1 and 1 become 0 and 2, which the 3-D box then takes with a z spacing of 1.
  float low = 1.0f, high = 1.0f;
  widen_flat_range(low, high);
  EXPECT_EQ(low, 0.0f);
  EXPECT_EQ(high, 2.0f);
  EXPECT_TRUE(plplot_takes_3d(1800.0f, 1990.0f, low, high, 80.0f, 1.0f));
  // Unequal ends are left as they are, even when reversed.
  low = 3.0f, high = -3.0f;  // a reversed range has width
  widen_flat_range(low, high);
  EXPECT_EQ(low, 3.0f);
  EXPECT_EQ(high, -3.0f);
  // Floats near 1e9 are 64 apart, so 1e9 plus or minus 1 rounds back to 1e9; the check asks only
  // that the ends end up apart.
  low = high = 1.0e9f;  // one unit is lost at this size
  widen_flat_range(low, high);
  EXPECT_LT(low, high);
}

TEST(PlotLimits, AltitudeAsPLplotTakesIt) {
  const struct {
    float altitude;
    bool accepted;
  } cases[] = {{0.0f, true}, {90.0f, true}, {45.5f, true}, {below(0.0f), false}, {above(90.0f), false}, {95.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.altitude);
    EXPECT_EQ(altitude_accepted(c.altitude), c.accepted);
    EXPECT_EQ(plplot_takes_3d(1800.0f, 1990.0f, 0.0f, 2.0f, c.altitude, 0.0f), c.accepted);
  }
}

TEST(PlotLimits, SpacingsFromTheDataAreKeptWherePLplotTakesThem) {
  // The aligned display's y ticks above a top of 10: 4.0 up to an axis of
  // 150000 with PLplot's margins (it chooses 20000 there, 50000 beyond).
  EXPECT_EQ(drawable_spacing(4.0f, 0.0f, 149990.0f), 4.0f);
  // At 150000 PLplot chooses 50000, whose 1/10000 is 5, above 4; drawable_spacing then returns 0,
  // leaving the choice to PLplot.
  EXPECT_EQ(drawable_spacing(4.0f, 0.0f, 150000.0f), 0.0f);
  // A negative spacing is judged by its magnitude, here on a reversed axis of 1e6, and is dropped
  // to 0 in the same way.
  EXPECT_EQ(drawable_spacing(-4.0f, 1.0e6f, 0.0f), 0.0f);
  // A spacing of 0 stays 0 on any width.
  EXPECT_EQ(drawable_spacing(0.0f, 0.0f, 1.0e30f), 0.0f);
  EXPECT_TRUE(plplot_takes_x_axis(4.0f, 0.0f, 149990.0f));
  EXPECT_FALSE(plplot_takes_x_axis(4.0f, 0.0f, 150000.0f));
}

// minor is the count of minor intervals per major spacing, judged on its magnitude, and 0, 1 and
// -1 all draw majors only.
struct CountCase {
  const char* what;
  float spacing;
  int minor;
  float end1, end2;
  bool accepted;
};

// PLplot walks an axis from the multiple of the spacing at or below the low
// end of its window (1/100000 wider at each end) to the first major tick
// beyond the high end: 0-100 by 20 visits 7 intervals, from -20 to 120.
const CountCase kCountCases[] = {
    {"PLplot's spacing 20, at the bound", 0.0f, 71428, 0.0f, 100.0f, true},
    {"PLplot's spacing 20, one count above", 0.0f, 71429, 0.0f, 100.0f, false},
    {"the same spacing typed", 20.0f, 71429, 0.0f, 100.0f, false},
    {"a negative count by its magnitude", 0.0f, -71428, 0.0f, 100.0f, true},
    {"a negative count above the bound", 0.0f, -71429, 0.0f, 100.0f, false},
    {"reversed axis", -20.0f, 71429, 100.0f, 0.0f, false},
    {"the largest list-directed count", 20.0f, 2147483647, 0.0f, 100.0f, false},
    {"the most negative count", 20.0f, -2147483647 - 1, 0.0f, 100.0f, false},
    {"a hundred million on the years", 20.0f, 100000000, 1850.0f, 1990.0f, false},
    {"9999 (i4) under a fine spacing", 0.001f, 9999, 0.0f, 4.0f, false},
    {"9999 (i4) under PLplot's spacing", 0.0f, 9999, 0.0f, 1.45f, true},
    {"0.00003 on 0-1.45 with 10", 3.0e-5f, 10, 0.0f, 1.45f, true},
    {"0.00003 on 0-1.45 with 11", 3.0e-5f, 11, 0.0f, 1.45f, false},
    {"count 0: PLplot's 4 on 0-1.45", 3.0e-5f, 0, 0.0f, 1.45f, true},
    {"count 0: PLplot's 5 on 0-4", 0.0002f, 0, 0.0f, 4.0f, true},
    {"majors only at PLplot's finest spacing", 0.002f, 1, 0.0f, 100.0f, true},
    {"a count of 0 or 1 and -1 visit the majors alike", 0.002f, -1, 0.0f, 100.0f, true},
    {"the finest spacing with 10 minor intervals", 0.002f, 10, 0.0f, 100.0f, false},
    {"the cloud's y ticks over the widest axis PLplot takes", 2.0f, 5, 0.0f, 149990.0f, true},
    {"no width: PLplot's window of 2 units", 0.0f, 71428, 5.0f, 5.0f, true},
};

TEST(PlotLimits, TicksCountedAsPLplotWalksTheAxis) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.what);
    // The spacing is asserted first, so a failure below can come only from the minor count.
    ASSERT_TRUE(tick_spacing_accepted(c.spacing, c.end1, c.end2));
    // The cases fix the bound at 500000 minor intervals walked: 7 intervals times 71428 is 499996
    // and passes, while times 71429 it is 500003 and is refused.
    EXPECT_EQ(tick_count_accepted(c.spacing, c.minor, c.end1, c.end2), c.accepted);
  }
}

TEST(PlotLimits, EveryFourDigitCountFitsPLplotsOwnSpacing) {
  // The Y and Z counts are read "(i4)": under the spacing PLplot chooses
  // (left to it after a normalisation) any of them is drawn.
  for (double length = 1.0e-3; length < 1.0e7; length *= 1.0137) {
    for (const float low : {0.0f, -1.0f, 1234.5f}) {
      const float high = low + static_cast<float>(length);
      SCOPED_TRACE(::testing::Message() << low << " to " << high);
      // A spacing of 0 leaves the choice to PLplot, and with the largest four-digit count every
      // such axis stays within the bound.
      EXPECT_TRUE(tick_count_accepted(0.0f, 9999, low, high));
    }
  }
}

// --- the appearance dialogue ------------------------------------------------

PlotStyle years_and_widths() {
  // Years on x with a spacing of 20, widths on y, and a z range whose spacing of 0 is left to
  // PLplot.
  PlotStyle s;
  s.x_min = 1850.0f, s.x_max = 1990.0f, s.x_major = 20.0f;
  s.y_min = 0.0f, s.y_max = 3.5f, s.y_major = 1.0f;
  s.z_min = 0.5f, s.z_max = 2.5f, s.z_major = 0.0f;
  return s;
}

// The spacings, ranges and minor counts of the three axes, in one comparable value.
std::array<float, 12> axes(const PlotStyle& s) {
  // The minor counts become floats so that one array holds everything; each value a case stores is
  // small enough to convert exactly.
  return {s.x_major, s.y_major, s.z_major, s.x_min, s.x_max, s.y_min, s.y_max, s.z_min, s.z_max,
          static_cast<float>(s.x_minor), static_cast<float>(s.y_minor), static_cast<float>(s.z_minor)};
}

// code is cast to PlotOption to choose the question; input holds every refused answer, then the
// one kept; out is the prompt, repeated after each warning.
struct DialogueCase {
  const char* what;
  int code, plotmode;
  std::function<void(PlotStyle&)> before;  // applied to years_and_widths()
  std::string input;
  std::string out;
  std::function<void(PlotStyle&)> after;  // what the dialogue stores
};

// Each warning is preceded by an empty line before the prompt returns.
const std::string kTooSmall = "\n" + line("The tick spacing is too small for this axis.");
const std::string kTooWide = "\n" + line("This range is too wide for the tick spacing.");
const std::string kNoWidth = "\n" + line("The MAX and MIN values must differ.");
const std::string kTooMany = "\n" + line("That gives this axis too many ticks to draw.");

TEST(RefusedAnswers, WarnedAndAskedAgainUntilPLplotCanTakeThem) {
  // Leaves the starting style as it is.
  const auto none = [](PlotStyle&) {};
  const DialogueCase cases[] = {
      {"x tick too small for the years", 8, 1, none, "0.001\n25\n",
       change("X axis major tics", "   20.") + kTooSmall + change("X axis major tics", "   20."),
       [](PlotStyle& s) { s.x_major = 25.0f; }},
      {"y tick too small, single-class view", 10, 4, none, "0.00001\n2\n",
       change("Y axis major tics", "    1.") + kTooSmall + change("Y axis major tics", "    1."),
       [](PlotStyle& s) { s.y_major = 2.0f; }},
      {"negative z tick too small, then 0 (PLplot chooses)", 12, 3, [](PlotStyle& s) { s.z_major = 1.0f; },
       "-0.00001\n0\n", change("Z axis major tics", "    1.") + kTooSmall + change("Z axis major tics", "    1."),
       [](PlotStyle& s) { s.z_major = 0.0f; }},
      {"the aligned plots draw no z axis", 12, 1, none, "0.00001\n", change("Z axis major tics", "    0."),
       [](PlotStyle& s) { s.z_major = 0.00001f; }},
      {"x range of no width: 2-D only in the aligned plots", 14, 1, none, "1850\n",
       change("X axis MAX value", "1990.000"), [](PlotStyle& s) { s.x_max = 1850.0f; }},
      {"x range of no width: the dot clouds' 3-D view needs one", 14, 3, none, "1850\n2000\n",
       change("X axis MAX value", "1990.000") + kNoWidth + change("X axis MAX value", "1990.000"),
       [](PlotStyle& s) { s.x_max = 2000.0f; }},
      {"x range too wide for its tick", 15, 2, none, "-1e9\n1700\n",
       change("X axis MIN value", "1850.000") + kTooWide + change("X axis MIN value", "1850.000"),
       [](PlotStyle& s) { s.x_min = 1700.0f; }},
      {"z range of no width from the single-class view", 18, 4, none, "0.5\n3\n",
       change("Z axis MAX value", "   2.500") + kNoWidth + change("Z axis MAX value", "   2.500"),
       [](PlotStyle& s) { s.z_max = 3.0f; }},
      {"z range too wide for its tick", 19, 3, [](PlotStyle& s) { s.z_major = 1.0f; }, "-1e6\n-1\n",
       change("Z axis MIN value", "   0.500") + kTooWide + change("Z axis MIN value", "   0.500"),
       [](PlotStyle& s) { s.z_min = -1.0f; }},
      {"y range of no width is drawn by PLplot", 16, 3, none, "0\n", change("Y axis MAX value", "   3.500"),
       [](PlotStyle& s) { s.y_max = 0.0f; }},
      {"y range too wide for its tick", 17, 1, none, "-1e5\n-1\n",
       change("Y axis MIN value", "   0.000") + kTooWide + change("Y axis MIN value", "   0.000"),
       [](PlotStyle& s) { s.y_min = -1.0f; }},
      // The years 1850-1990 by 20: 8 intervals, from 1840 to 2000.
      {"x minor counts beyond the bound, aligned plots", 9, 1, none, "100000000\n2147483647\n62501\n62500\n",
       change("X axis minor tics", "   0") + kTooMany + change("X axis minor tics", "   0") + kTooMany +
           change("X axis minor tics", "   0") + kTooMany + change("X axis minor tics", "   0"),
       [](PlotStyle& s) { s.x_minor = 62500; }},
      {"x minor count beyond the bound, dot clouds", 9, 3, none, "-2147483648\n-10\n",
       change("X axis minor tics", "   0") + kTooMany + change("X axis minor tics", "   0"),
       [](PlotStyle& s) { s.x_minor = -10; }},
      {"y minor 9999 under a fine spacing", 11, 3, [](PlotStyle& s) { s.y_major = 0.0002f; }, "9999\n10\n",
       change("Y axis minor tics", "   0") + kTooMany + change("Y axis minor tics", "   0"),
       [](PlotStyle& s) { s.y_minor = 10; }},
      {"y minor 9999 under PLplot's spacing", 11, 1, [](PlotStyle& s) { s.y_major = 0.0f; }, "9999\n",
       change("Y axis minor tics", "   0"), [](PlotStyle& s) { s.y_minor = 9999; }},
      {"z minor 9999 under a fine spacing, 3-D view", 13, 3, [](PlotStyle& s) { s.z_major = 0.0002f; },
       "9999\n9\n", change("Z axis minor tics", "   0") + kTooMany + change("Z axis minor tics", "   0"),
       [](PlotStyle& s) { s.z_minor = 9; }},
      {"z minor: the aligned plots draw no z axis", 13, 1, [](PlotStyle& s) { s.z_major = 0.0002f; }, "9999\n",
       change("Z axis minor tics", "   0"), [](PlotStyle& s) { s.z_minor = 9999; }},
      {"x major too fine for the minor count", 8, 1, [](PlotStyle& s) { s.x_minor = 100; }, "0.005\n1\n",
       change("X axis major tics", "   20.") + kTooMany + change("X axis major tics", "   20."),
       [](PlotStyle& s) { s.x_major = 1.0f; }},
      {"z major too fine for the minor count", 12, 4, [](PlotStyle& s) { s.z_minor = 9999; }, "0.001\n0.1\n",
       change("Z axis major tics", "    0.") + kTooMany + change("Z axis major tics", "    0."),
       [](PlotStyle& s) { s.z_major = 0.1f; }},
      {"y range end past the bound for the minor count", 16, 3,
       [](PlotStyle& s) { s.y_minor = 9999; }, "100\n40\n",
       change("Y axis MAX value", "   3.500") + kTooMany + change("Y axis MAX value", "   3.500"),
       [](PlotStyle& s) { s.y_max = 40.0f; }},
      {"x range end past the bound for the minor count", 15, 1, [](PlotStyle& s) { s.x_minor = 10000; },
       "1000\n1500\n",
       change("X axis MIN value", "1850.000") + kTooMany + change("X axis MIN value", "1850.000"),
       [](PlotStyle& s) { s.x_min = 1500.0f; }},
      {"z range end past the bound, single-class view", 18, 4,
       [](PlotStyle& s) { s.z_major = 0.1f, s.z_minor = 9999; }, "10\n5\n",
       change("Z axis MAX value", "   2.500") + kTooMany + change("Z axis MAX value", "   2.500"),
       [](PlotStyle& s) { s.z_max = 5.0f; }},
  };
  // Two class ranges, 1-10 and 11-20, passed to plotstyle with the style.
  const int start[2] = {1, 11}, stop[2] = {10, 20};
  for (const DialogueCase& c : cases) {
    // Both releases must give the same dialogue and keep the same values.
    for (const Release release : {Release::gralvo25w, Release::gralvo24}) {
      SCOPED_TRACE(::testing::Message() << c.what << (is_gralvo24(release) ? " (Gralvo24)" : ""));
      ScriptedConsole console(c.input);
      PlotStyle style = years_and_widths();
      c.before(style);
      // The expected style starts from the prepared one and changes only what after names, so any
      // refused answer left in the style fails the comparison.
      PlotStyle expected = style;
      c.after(expected);
      plotstyle(console.io, release, static_cast<PlotOption>(c.code), style, c.plotmode, 1, start, stop);
      EXPECT_EQ(console.out(), c.out);
      // Only spacings, ranges and minor counts are compared; other PlotStyle fields are left out
      // of the check.
      EXPECT_EQ(axes(style), axes(expected));
    }
  }
}

}  // namespace
}  // namespace gralvo
