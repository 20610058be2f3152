// The regional-curve display of the standardisation on a real X11 window:
// the whole program under its own X server (Xvfb), the widths with the
// regional growth curve, the curve recoloured through the RCS fit colour
// dialog, then the indices; every page advanced with RETURN in the window.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/common/child_display.hpp"
#include "tests/common/virtual_screen.hpp"
#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

TEST(RcsWindow, CurveAndIndicesOnTheScreen) {
  if (!installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  WindowRun run("rcs_window", [](const std::filesystem::path& dir, const std::map<std::string, std::string>& env) {
    copy_example("gp.raw", dir);
    copy_example("gp.pith", dir);
    auto* child = new DisplayChild(start_program(dir, "gralvo25w", env));
    child->type("gp.raw\nt\ngp.pith\n1\n3\n-10\n");
    return child;
  });
  // The widths with the curve: white on black.
  const std::string first = run.first_window();
  ASSERT_FALSE(first.empty()) << "no plot window; " << run.report();
  const Picture widths = run.screenshot(first, "curve.png");
  EXPECT_GT(near(widths, 0, 0, 0), widths.pixels() / 2) << "the background is not black";
  EXPECT_GT(near(widths, 255, 255, 255), widths.pixels() / 100) << "no series drawn";
  ASSERT_TRUE(run.advance(first));

  // The curve in red (colour 1), drawn again.
  run.type("5\n1\n0\n");
  const std::string second = run.next_window();
  ASSERT_FALSE(second.empty()) << "no window for REPLOT; " << run.report();
  const Picture red_curve = run.screenshot(second, "red_curve.png");
  EXPECT_GT(near(red_curve, 255, 0, 0), 50u) << "no red regional curve";
  ASSERT_TRUE(run.advance(second));

  // Back to the standardisation: no refit, no file; then the indices.
  run.type("-1\nf\nf\n");
  const std::string third = run.next_window();
  ASSERT_FALSE(third.empty()) << "no index window; " << run.report();
  const Picture indices = run.screenshot(third, "indices.png");
  EXPECT_GT(near(indices, 255, 255, 255), indices.pixels() / 100) << "no indices drawn";
  EXPECT_EQ(near(indices, 255, 0, 0), 0u) << "the index display starts from the defaults";
  ASSERT_TRUE(run.advance(third));
  run.type("-1\n5\n");

  EXPECT_EQ(run.finish(), 0) << run.report();
  const std::string out = run.out();
  EXPECT_NE(out.find("Select new RCS LINE color: [0-15] : "), std::string::npos);
  EXPECT_NE(out.find("Normal termination of program"), std::string::npos);
}

}  // namespace
}  // namespace gralvo::testing
