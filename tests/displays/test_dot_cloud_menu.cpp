// The PLOT APPEARANCE MENU of the dot-cloud display: every kind of code on a
// scripted console (drawing on PLplot's null device), the interlocks of
// normalisation and the single-class view, the earlier release's
// differences, PostScript saves named at PLplot's own prompt, and the real
// X11 window under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dot_cloud_fixture.hpp"
#include "tests/common/postscript_page.hpp"
#include "tests/common/virtual_screen.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;

class DotCloudMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GRALVO_SCREEN_DEVICE", "null", 1);
    dir_ = display_scratch(std::string("dot_cloud_menu_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  fs::path dir_;
};

// Classes 1-5 and 6-10 share the years 1901-1907; 1-5 and 15-20 share none.
const std::vector<ClassRow> kOverlapping = {{1, 5, 10}, {6, 10, 10}};
const std::vector<ClassRow> kApart = {{1, 5, 10}, {15, 20, 10}};

std::string definition_script(const std::vector<ClassRow>& rows) { return manual_script(rows) + "a\n10\nt\n"; }
std::string definition_text(Release release, const std::vector<ClassRow>& rows) {
  return explanation(release) + manual_classes(rows, is_gralvo24(release)) + common_spline(rows);
}

const std::string kMenu = appearance_menu(true, false);
const std::string kMenu3d = appearance_menu(true, true);
const std::string kUnknown = "\n" + line("Unknown option re-enter a valid number");
const std::string kViewedNotice = "\n" + line("To see the Normalized Splines and Clouds") +
                                  line("AFTER viewing the spline fits you must select") +
                                  line("RESET OPTIONS to rebuild the original age clouds.");
const std::string kNormalizedNotice = "\n" + line("To see the spline fits for the age clouds") +
                                      line("AFTER normalizing you must select RESET OPTIONS") +
                                      line("to rebuild the original age clouds.");

TEST_F(DotCloudMenu, EveryKindOfCode) {
  const std::string input = definition_script(kOverlapping) +
                            "\n"               // the first drawing
                            "0\n\n"            // REPLOT
                            "20\n45\n\n"       // altitude 0.45 (hundredths without a point), drawn
                            "21\n30.5\n\n"     // azimuth, drawn
                            "33\n\n33\n\n"     // 3-D view on and off
                            "55\n1\n-1\n"      // view class 1 and come back
                            "44\n\n"           // refused after a view
                            "99\n\n"           // reset: rebuilt and drawn
                            "44\nn\n1\n\n"     // normalised over the common period, drawn
                            "55\n\n"           // refused after a normalisation
                            "66\n7\n"          // SAVE data and straight back
                            "12\n3\n"          // Z major ticks, no drawing
                            "25\n\nx\n\n"      // not offered; not a number
                            "-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);
  expect_pieces(text.out,
                {{definition_text(Release::gralvo25w, kOverlapping) + kControl + kPlot + kMenu},
                 {kPlot + kMenu},
                 {"\n" + ask(" change altitude from  80.00 to : ") + kPlot + kMenu},
                 {"\n" + ask(" change azimuth from 125.00 to : ") + kPlot + kMenu},
                 {kPlot + "\n\n" + kMenu3d + kPlot + kMenu},
                 {kMenu, true},  // the single-class view
                 {kViewedNotice + kWaitIndented + kMenu},
                 {kControl + kPlot + kMenu},
                 {kPlot + kMenu, true},  // the normalisation
                 {kNormalizedNotice + kWaitIndented + kMenu},
                 {kMenu, true},  // the save menu
                 {change("Z axis major tics", "    0.") + kMenu},
                 {kUnknown + kWaitIndented + kMenu + kUnknown + kWaitIndented + kMenu}});

  // The reset rebuilt the clouds (a second extremes block); the normalisation
  // centred the y range on zero and labelled the values.
  EXPECT_EQ(count_of(text.report, "Xhigh  Xlow"), 2u);
  EXPECT_NE(text.report.find("Normalization by MEAN removal"), std::string::npos);
  const PlotStyle& style = visit.display->style();
  EXPECT_EQ(visit.display->normalized(), 1);
  EXPECT_EQ(visit.display->curves_viewed(), 0);
  EXPECT_EQ(style.y_min, -style.y_max);
  EXPECT_EQ(style.z_min, -style.y_max);
  EXPECT_EQ(style.z_max, style.y_max);
  EXPECT_EQ(style.z_major, 3.0f);
}

TEST_F(DotCloudMenu, ViewedClassBlocksNormalisationInTheNextVisitToo) {
  // A view in the first visit is remembered until a RESET, also across a
  // visit whose class definition clears the normalisation.
  const std::string input = definition_script(kOverlapping) + "\n55\n1\n-1\n-1\n" +
                            definition_script(kOverlapping) + "\n44\n\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_, 2);
  const std::string definition = definition_text(Release::gralvo25w, kOverlapping) + kControl + kPlot + kMenu;
  expect_pieces(text.out, {{definition},
                           {kMenu, true},
                           {definition + kViewedNotice + kWaitIndented + kMenu}});
  EXPECT_EQ(visit.display->curves_viewed(), 1);
}

TEST_F(DotCloudMenu, DeclinedNormalisationLeavesTheValuesButWidensTheRange) {
  const std::string input = definition_script(kApart) + "\n44\nn\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);
  expect_pieces(text.out, {{definition_text(Release::gralvo25w, kApart) + kControl + kPlot + kMenu},
                           {"\n" + line("There is no common period amongst the age-classes") + "\n" +
                                line("that can be used to normalize the clouds.") + kMenu,
                            true}});
  const PlotStyle& style = visit.display->style();
  EXPECT_EQ(visit.display->normalized(), 0);
  EXPECT_EQ(style.y_min, -style.y_max);
  EXPECT_EQ(style.z_max, style.y_max);
}

// Every stored width of the fixture `factor` times larger.
void scale_widths(CloudVisit& visit, int factor) {
  SeriesStore& store = visit.data.store;
  for (int k = 1; k <= visit.data.state.series_count; ++k) {
    const SeriesRecord& r = store.record(k);
    for (int p = r.first_index; p <= r.last_index; ++p) store.set_entry(p, store.entry(p) * factor);
  }
}

TEST_F(DotCloudMenu, DataFarBeyondTheTickTablesLeaveTheSpacingToPLplot) {
  // Classes 1-5 and 6-10 hold widths up to 2.0: 10000 times that keeps the
  // table's y ticks (2 with 5 minor intervals); 100000 times gives a y axis
  // from 0 to 200000, for which PLplot would refuse 2 and end the run, on
  // the cloud plot (with its 3-D view) and in the single-class view alike.
  const struct {
    int factor;
    float y_major;
  } cases[] = {{10000, 2.0f}, {100000, 0.0f}};
  for (const auto& c : cases) {
    for (const char* view : {"33\n\n", "55\n1\n-1\n"}) {
      SCOPED_TRACE(::testing::Message() << "widths times " << c.factor << ", then " << view);
      CloudVisit visit(Release::gralvo25w);
      scale_widths(visit, c.factor);
      visit.run(definition_script(kOverlapping) + "\n" + view + "0\n\n-1\n", dir_);
      const PlotStyle& style = visit.display->style();
      EXPECT_EQ(style.x_major, 10.0f);
      EXPECT_EQ(style.y_major, c.y_major);
      EXPECT_EQ(style.y_minor, 5);
      EXPECT_EQ(style.z_major, 0.0f);
    }
  }
}

TEST_F(DotCloudMenu, NormalisationLeavesASpacingWithTooManyTicksToPLplot) {
  // The y axis from 0 to 2.5 by 0.0005 (5002 intervals) with 60 minor
  // intervals has 300,120 ticks; centred on zero its 10,002 intervals would
  // have 600,120, and PLplot chooses the spacing. With 49 minor intervals
  // (490,098 ticks after) the typed spacing stays.
  const struct {
    int minor;
    float y_major;
  } cases[] = {{60, 0.0f}, {49, 0.0005f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minor);
    CloudVisit visit(Release::gralvo25w);
    const std::string input = definition_script(kOverlapping) + "\n10\n0.0005\n11\n" +
                              std::to_string(c.minor) + "\n44\nn\n1\n\n-1\n";
    const VisitText text = visit.run(input, dir_);
    const PlotStyle& style = visit.display->style();
    EXPECT_EQ(visit.display->normalized(), 1);
    EXPECT_EQ(style.y_max, 2.5f);
    EXPECT_EQ(style.y_min, -2.5f);
    EXPECT_EQ(style.y_minor, c.minor);
    EXPECT_EQ(style.y_major, c.y_major);
    EXPECT_EQ(count_of(text.out, "too many ticks"), 0u);
  }
}

TEST_F(DotCloudMenu, EarlierRelease) {
  // No pause before a drawing, the angles only stored, no wait after an
  // unknown code, a fixed pause after a notice, one line for a declined
  // normalisation.
  const std::string input = definition_script(kApart) +
                            "20\n45\n"
                            "25\n"
                            "55\n1\n-1\n"
                            "44\n\n"
                            "99\n"
                            "44\nn\n"
                            "0\n"
                            "-1\n";
  CloudVisit visit(Release::gralvo24);
  const VisitText text = visit.run(input, dir_);
  expect_pieces(text.out, {{definition_text(Release::gralvo24, kApart) + kMenu},
                           {"\n" + ask(" change altitude from  80.00 to : ") + kMenu},
                           {kUnknown + kMenu},
                           {kMenu, true},
                           {kViewedNotice + "            Hit RETURN to continue\n" + kMenu + kMenu},
                           {"\n" + line("there is no common period amongst the clouds") + kMenu, true},
                           {kMenu}});
  EXPECT_EQ(count_of(text.report, "Xhigh  Xlow"), 2u);
}

// --- child processes: PLplot's prompt and the X11 window ----------------------

TEST(DotCloudPlots, PostScriptFilesNamedAtPlplotsPrompt) {
  if (!installed("gs")) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const fs::path dir = display_scratch("dot_cloud_postscript");
  DisplayChild child = start_cloud_display(
      dir, definition_script(kOverlapping) + "\n77\n\ncloud_bw.ps\n88\n\ncloud_colour.ps\n-1\n",
      {{"GRALVO_SCREEN_DEVICE", "null"}});
  ASSERT_EQ(child.wait(120), 0) << file_text(dir / "console.err");

  // The pause, then PLplot's own question, each answered in turn; the next
  // drawing goes to the screen again.
  const std::string save = ask(" enter option number : ") + kPlot + "Enter graphics output file name: ";
  const std::string out = child.out();
  EXPECT_EQ(count_of(out, save), 2u) << out;
  EXPECT_EQ(count_of(out, "Enter graphics output file name: "), 2u);

  const Picture bw = render_first_page(dir / "cloud_bw.ps");
  ASSERT_GT(bw.pixels(), 0u) << "cloud_bw.ps did not render";
  EXPECT_GT(bw.drawn(), bw.pixels() / 200) << "the monochrome page is blank";
  EXPECT_EQ(bw.coloured(), 0u);
  const Picture colour = render_first_page(dir / "cloud_colour.ps");
  ASSERT_GT(colour.pixels(), 0u) << "cloud_colour.ps did not render";
  EXPECT_GT(colour.coloured(), colour.pixels() / 2000) << "the colour page holds no colour";
}

TEST(DotCloudPlots, ScreenWindowShowsTheCloudsAndClosesWithReturn) {
  if (!installed("Xvfb") || !installed("xdotool") || !installed("import")) {
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick's import is not installed";
  }
  WindowRun run("dot_cloud_screen", [](const fs::path& dir, const std::map<std::string, std::string>& env) {
    return new DisplayChild(start_cloud_display(dir, definition_script(kOverlapping) + "\n-1\n", env));
  });
  const std::string window = run.first_window();
  ASSERT_FALSE(window.empty()) << "no plot window; " << run.report();
  const Picture page = run.screenshot(window, "screen.png");
  ASSERT_GT(page.pixels(), 0u);
  // Black background, white frame and labels, red (class 1) and yellow
  // (class 2) dots, curves and legend lines.
  EXPECT_GT(near(page, 0, 0, 0), page.pixels() / 2) << "the background is not black";
  EXPECT_GT(page.drawn(), page.pixels() / 200) << "the window shows nothing but background";
  EXPECT_GT(near(page, 255, 255, 255), page.pixels() / 500) << "no white frame or labels";
  EXPECT_GT(near(page, 255, 0, 0), 50u) << "no red class 1";
  EXPECT_GT(near(page, 255, 255, 0), 50u) << "no yellow class 2";
  ASSERT_TRUE(run.advance(window)) << "RETURN did not close the plot window";

  EXPECT_EQ(run.finish(), 0) << run.report();
  EXPECT_EQ(count_of(run.out(), ask(" enter option number : ")), 1u);
}

}  // namespace
}  // namespace gralvo
