// The aligned-series display on a real X11 window: an X server of its own
// (Xvfb), PLplot's "xwin" device, each page advanced with RETURN in the plot
// window, and screenshots that must hold the drawn plot.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "child_display.hpp"
#include "virtual_screen.hpp"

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
  // One directory per process, so that runs side by side never share a console.
  const fs::path dir = display_scratch("screen_window_" + std::to_string(plotmode) + "_" + std::to_string(getpid()));

  // The answers are typed only once a page is gone, so that no RETURN meant
  // for one page can reach the next. Two servers started side by side may
  // race for one display number, so a client that could not open its display
  // gets a fresh server (up to three times).
  std::unique_ptr<VirtualScreen> screen;
  std::unique_ptr<DisplayChild> child;
  std::string first;
  for (int attempt = 1; attempt <= 3 && first.empty(); ++attempt) {
    child.reset();
    screen = std::make_unique<VirtualScreen>();
    ASSERT_FALSE(screen->display().empty()) << "Xvfb did not start";
    child.reset(new DisplayChild(start_display(dir, "ca533.raw", plotmode, 1, std::nullopt,
                                               {{"DISPLAY", screen->display()}, {"GRALVO_SCREEN_DEVICE", ""}})));
    first = screen->plot_window(60, [&] { return child->ended(); });
    if (first.empty() && file_text(dir / "console.err").find("Can't open display") == std::string::npos) break;
  }
  ASSERT_FALSE(first.empty()) << "no plot window; console:\n" << child->out() << file_text(dir / "console.err");
  const Picture defaults = screen->screenshot(first, dir / "first_page.png");
  ASSERT_GT(defaults.pixels(), 0u);
  EXPECT_GT(near(defaults, 0, 0, 0), defaults.pixels() / 2) << "the background is not black";
  EXPECT_GT(defaults.drawn(), defaults.pixels() / 100) << "the first page shows nothing but background";
  EXPECT_GT(near(defaults, 255, 255, 255), defaults.pixels() / 100) << "no white frame, labels or lines";
  ASSERT_TRUE(screen->advance(first)) << "RETURN did not advance the page";
  child->type("1\n1\n3\n9\n0\n");  // white background, blue lines, REPLOT

  const std::string second = screen->plot_window(60);
  ASSERT_FALSE(second.empty()) << "no window for REPLOT; console:\n" << child->out();
  const Picture restyled = screen->screenshot(second, dir / "second_page.png");
  ASSERT_GT(restyled.pixels(), 0u);
  EXPECT_GT(near(restyled, 255, 255, 255), restyled.pixels() / 2) << "the background is not white";
  EXPECT_GT(near(restyled, 0, 0, 255), restyled.pixels() / 200) << "no blue series lines";
  EXPECT_GT(near(restyled, 0, 0, 0), restyled.pixels() / 500) << "no black frame or labels";
  ASSERT_TRUE(screen->advance(second));
  child->type("-1\n");

  EXPECT_EQ(child->wait(60), 0) << file_text(dir / "console.err");
  const std::string out = child->out();
  EXPECT_NE(out.find("PLOT Options Menu"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Alignments, ScreenWindow, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("CambialAge") : std::string("CalendarYear");
                         });

}  // namespace
}  // namespace gralvo
