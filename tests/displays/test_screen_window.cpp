// The aligned-series display on a real X11 window: an X server of its own
// (Xvfb), PLplot's "xwin" device, each page advanced with RETURN in the plot
// window, and screenshots that must hold the drawn plot.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/common/child_display.hpp"
#include "tests/common/virtual_screen.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;
namespace fs = std::filesystem;

class ScreenWindow : public ::testing::TestWithParam<int> {};

// Each alignment: the first page with the defaults (white on black), then a
// white background with blue series lines after REPLOT.
TEST_P(ScreenWindow, PagesShowTheSeriesAndAdvanceWithReturn) {
  if (!installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const int plotmode = GetParam();

  // The answers are typed only once a page is gone, so that no RETURN meant
  // for one page can reach the next.
  WindowRun run("screen_window", [plotmode](const fs::path& dir, const std::map<std::string, std::string>& env) {
    return new DisplayChild(start_display(dir, "ca533.raw", plotmode, 1, std::nullopt, env));
  });
  const std::string first = run.first_window();
  ASSERT_FALSE(first.empty()) << "no plot window; " << run.report();
  const Picture defaults = run.screenshot(first, "first_page.png");
  ASSERT_GT(defaults.pixels(), 0u);
  EXPECT_GT(near(defaults, 0, 0, 0), defaults.pixels() / 2) << "the background is not black";
  EXPECT_GT(defaults.drawn(), defaults.pixels() / 100) << "the first page shows nothing but background";
  EXPECT_GT(near(defaults, 255, 255, 255), defaults.pixels() / 100) << "no white frame, labels or lines";
  ASSERT_TRUE(run.advance(first)) << "RETURN did not advance the page";
  run.type("1\n1\n3\n9\n0\n");  // white background, blue lines, REPLOT

  const std::string second = run.next_window();
  ASSERT_FALSE(second.empty()) << "no window for REPLOT; " << run.report();
  const Picture restyled = run.screenshot(second, "second_page.png");
  ASSERT_GT(restyled.pixels(), 0u);
  EXPECT_GT(near(restyled, 255, 255, 255), restyled.pixels() / 2) << "the background is not white";
  EXPECT_GT(near(restyled, 0, 0, 255), restyled.pixels() / 200) << "no blue series lines";
  EXPECT_GT(near(restyled, 0, 0, 0), restyled.pixels() / 500) << "no black frame or labels";
  ASSERT_TRUE(run.advance(second));
  run.type("-1\n");

  EXPECT_EQ(run.finish(), 0) << run.report();
  EXPECT_NE(run.out().find("PLOT Options Menu"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Alignments, ScreenWindow, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("CambialAge") : std::string("CalendarYear");
                         });

}  // namespace
}  // namespace gralvo
