// PostScript saves of the aligned-series display: PLplot asks for the file
// name on the console, and the pages Ghostscript renders from the files hold
// the plot (in colour for the colour device).
#include <gtest/gtest.h>

#include <string>

#include "tests/common/child_display.hpp"
#include "tests/common/console_text.hpp"
#include "tests/common/postscript_page.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;

std::string without_creation_date(std::string ps) {
  const auto at = ps.find("%%CreationDate:");
  if (at != std::string::npos) ps.erase(at, ps.find('\n', at) - at);
  return ps;
}

TEST(PostScript, BothDevicesWriteTheFileNamedAtPlplotsPrompt) {
  if (shell("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const auto dir = display_scratch("postscript");
  // Monochrome first, and again after setting the x maximum, which the save
  // discards (it autoscales); then blue lines on a white background in colour.
  DisplayChild child = start_display(dir, "ca533.raw", 2, 1,
                                     "77\nplot_bw.ps\n"
                                     "14\n3000\n77\nplot_bw_again.ps\n"
                                     "3\n9\n1\n1\n"
                                     "88\nplot_colour.ps\n"
                                     "-1\n",
                                     {{"GRALVO_SCREEN_DEVICE", "null"}});
  ASSERT_EQ(child.wait(120), 0) << file_text(dir / "console.err");

  // PLplot's prompt follows the menu's on the console, each answered in turn.
  const std::string out = child.out();
  const std::string prompt = "Enter graphics output file name: ";
  const std::string option = ask(" Enter option number > ");
  const auto first = out.find(option + prompt);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(option + prompt, first + 1), std::string::npos) << out;

  const std::string bw_file = without_creation_date(file_text(dir / "plot_bw.ps"));
  EXPECT_GT(bw_file.size(), 1000u);
  EXPECT_EQ(bw_file, without_creation_date(file_text(dir / "plot_bw_again.ps")))
      << "the x maximum set before the save reached the PostScript page";

  const Picture bw = render_first_page(dir / "plot_bw.ps");
  ASSERT_GT(bw.pixels(), 0u) << "plot_bw.ps did not render";
  EXPECT_GT(bw.drawn(), bw.pixels() / 100) << "the monochrome page is blank";
  EXPECT_EQ(bw.coloured(), 0u);

  const Picture colour = render_first_page(dir / "plot_colour.ps");
  ASSERT_GT(colour.pixels(), 0u) << "plot_colour.ps did not render";
  EXPECT_GT(colour.drawn(), colour.pixels() / 100) << "the colour page is blank";
  EXPECT_GT(colour.coloured(), colour.pixels() / 1000) << "the colour page holds no colour";
}

// The colour set-up follows the release: on the defaults the later release
// draws white on black, the earlier one black on near white.
TEST(PostScript, DefaultColoursByRelease) {
  if (shell("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  struct Case {
    Release release;
    const char* name;
    int background, ink;
  };
  for (const Case& c : {Case{Release::gralvo25w, "later", 0, 255}, Case{Release::gralvo24, "earlier", 254, 0}}) {
    SCOPED_TRACE(c.name);
    const auto dir = display_scratch(std::string("postscript_") + c.name);
    DisplayChild child = start_display(dir, "ca533.raw", 1, 1, "88\ndefaults.ps\n-1\n",
                                       {{"GRALVO_SCREEN_DEVICE", "null"}}, c.release);
    ASSERT_EQ(child.wait(120), 0) << file_text(dir / "console.err");
    const Picture page = render_first_page(dir / "defaults.ps");
    ASSERT_GT(page.pixels(), 0u);
    EXPECT_GT(near(page, c.background, c.background, c.background), page.pixels() / 2) << "background";
    EXPECT_GT(near(page, c.ink, c.ink, c.ink), page.pixels() / 200) << "frame, labels and lines";
  }
}

}  // namespace
}  // namespace gralvo
