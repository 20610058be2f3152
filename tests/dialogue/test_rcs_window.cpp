// The regional-curve display of the standardisation on a real X11 window:
// the whole program under its own X server (Xvfb), the widths with the
// regional growth curve, the curve recoloured through the RCS fit colour
// dialog, then the indices; every page advanced with RETURN in the window.
#include <gtest/gtest.h>

#include "../displays/child_display.hpp"
#include "../displays/virtual_screen.hpp"
#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

TEST(RcsWindow, CurveAndIndicesOnTheScreen) {
  if (!installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  // Two servers started side by side may race for one display number: a
  // program that could not open its display gets a fresh server (up to three
  // times).
  std::unique_ptr<VirtualScreen> screen_owner;
  std::unique_ptr<DisplayChild> child_owner;
  std::filesystem::path dir;
  std::string first;
  for (int attempt = 1; attempt <= 3 && first.empty(); ++attempt) {
    child_owner.reset();
    screen_owner = std::make_unique<VirtualScreen>();
    ASSERT_FALSE(screen_owner->display().empty()) << "Xvfb did not start";
    dir = scratch_directory("rcs_window_" + std::to_string(getpid()));
    copy_example("gp.raw", dir);
    copy_example("gp.pith", dir);
    child_owner.reset(new DisplayChild(
        start_program(dir, "gralvo25w", {{"DISPLAY", screen_owner->display()}, {"GRALVO_SCREEN_DEVICE", ""}})));
    child_owner->type("gp.raw\nt\ngp.pith\n1\n3\n-10\n");
    // The widths with the curve: white on black.
    first = screen_owner->plot_window(60, [&] { return child_owner->ended(); });
    if (first.empty() && file_text(dir / "console.err").find("Can't open display") == std::string::npos) break;
  }
  VirtualScreen& screen = *screen_owner;
  DisplayChild& child = *child_owner;
  ASSERT_FALSE(first.empty()) << "no plot window; console:\n" << child.out() << file_text(dir / "console.err");
  const Picture widths = screen.screenshot(first, dir / "curve.png");
  EXPECT_GT(near(widths, 0, 0, 0), widths.pixels() / 2) << "the background is not black";
  EXPECT_GT(near(widths, 255, 255, 255), widths.pixels() / 100) << "no series drawn";
  ASSERT_TRUE(screen.advance(first));

  // The curve in red (colour 1), drawn again.
  child.type("5\n1\n0\n");
  const std::string second = screen.plot_window(60);
  ASSERT_FALSE(second.empty()) << "no window for REPLOT; console:\n" << child.out();
  const Picture red_curve = screen.screenshot(second, dir / "red_curve.png");
  EXPECT_GT(near(red_curve, 255, 0, 0), 50u) << "no red regional curve";
  ASSERT_TRUE(screen.advance(second));

  // Back to the standardisation: no refit, no file; then the indices.
  child.type("-1\nf\nf\n");
  const std::string third = screen.plot_window(60);
  ASSERT_FALSE(third.empty()) << "no index window; console:\n" << child.out();
  const Picture indices = screen.screenshot(third, dir / "indices.png");
  EXPECT_GT(near(indices, 255, 255, 255), indices.pixels() / 100) << "no indices drawn";
  EXPECT_EQ(near(indices, 255, 0, 0), 0u) << "the index display starts from the defaults";
  ASSERT_TRUE(screen.advance(third));
  child.type("-1\n5\n");

  EXPECT_EQ(child.wait(60), 0) << file_text(dir / "console.err");
  const std::string out = child.out();
  EXPECT_NE(out.find("Select new RCS LINE color: [0-15] : "), std::string::npos);
  EXPECT_NE(out.find("Normal termination of program"), std::string::npos);
}

}  // namespace
}  // namespace gralvo::testing
