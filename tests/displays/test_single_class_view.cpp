// The single-class view: the class selection and its errors, the statistics
// lines of the report, the axis windows and ticks, and the menu codes,
// including the save file and the PostScript file named at PLplot's prompt.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/scripted_console.hpp"
#include "tests/common/child_display.hpp"
#include "tests/common/console_text.hpp"
#include "model/units.hpp"
#include "displays/single_class_view.hpp"

namespace gralvo {
namespace {

namespace fs = std::filesystem;
using namespace gralvo::testing;

std::string pad256(const std::string& s) { return s + std::string(256 - s.size(), ' '); }

// Class 1: ages 1-10, curve 1901-1910 (1.0 to 1.9, error 0.2), ten cloud
// points of 1.5. Class 2: ages 11-30, curve 1950-1960 (2.0), five points of
// 2.5 from 1952.
struct ViewFixture {
  std::unique_ptr<AgeClassPlanes> rdata = std::make_unique<AgeClassPlanes>();
  AgeClassTable table;
  PlotStyle style;

  ViewFixture() {
    table.nclass = 2;
    table.start[0] = 1, table.stop[0] = 10;
    table.start[1] = 11, table.stop[1] = 30;
    table.ncomp[0] = 10, table.ndots[0] = 10;
    table.ncomp[1] = 11, table.ndots[1] = 5;
    table.maxcomp = 11, table.maxdots = 10;
    for (int i = 1; i <= 10; ++i) {
      rdata->curve_year(1, i) = 1900.0f + static_cast<float>(i);
      rdata->curve_value(1, i) = 0.9f + 0.1f * static_cast<float>(i);
      rdata->curve_se(1, i) = 0.2f;
      rdata->cloud_year(1, i) = 1900.0f + static_cast<float>(i);
      rdata->cloud_value(1, i) = 1.5f;
    }
    for (int i = 1; i <= 11; ++i) {
      rdata->curve_year(2, i) = 1949.0f + static_cast<float>(i);
      rdata->curve_value(2, i) = 2.0f;
    }
    for (int i = 1; i <= 5; ++i) {
      rdata->cloud_year(2, i) = 1951.0f + static_cast<float>(i);
      rdata->cloud_value(2, i) = 2.5f;
    }
    rdata->class_bw(1) = 25.4f;
    rdata->class_bw(2) = 40.5f;
    table.splstats[0] = {25.4f, 5.6f, 0.1234f, 0.2f, 0.3f, 0.4f, 0.5f, 9.5f};
    table.splstats[1] = {40.5f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 11.0f};
    // The dot-cloud display's own settings before the visit.
    style.darkbg = 0;
    style.bg_red = style.bg_green = style.bg_blue = 200;
    style.line_colour.fill(1);
    style.symbol_colour.fill(1);
    style.line_style.fill(1);
    style.symbol_code.fill(18);
  }
};

struct Visit {
  std::string out;
  std::string report;
};

// One visit on a scripted console, drawing on the null device.
Visit visit(ViewFixture& f, SingleClassView& view, const std::string& input, Release release = Release::gralvo25w) {
  setenv("GRALVO_SCREEN_DEVICE", "null", 1);
  const fs::path dir = display_scratch("single_class_view");
  ScriptedConsole console(input);
  console.io.open(kReportUnit, (dir / "report").string(), OpenOptions{});
  ScreenDevice screen;
  view.run(console.io, release, screen, *f.rdata, f.table, f.style, 1);
  console.io.close(kReportUnit);
  return {console.out(), file_text(dir / "report")};
}

std::string class_table() {
  return "\n" + line("************** Select Age Class ****************") +
         line("  #    start    stop   inc/length spline-bandwidth") + line("   1      1  to   10       10          25") +
         line("   2     11  to   30       20          41") + line("*************************************************") +
         ask("enter selection : ");
}

const std::string kMenu = kAppearanceMenuHead + line(" MAJOR ticks X       [8]   ") +
                          line(" MINOR ticks X       [9]   ") + line("             -PLOT OPTIONS MENU- ") +
                          line("                           save PLOT(b/w) [77]") +
                          line(" VIEW CURVE FIT      [55]  save PLOT(rgb) [88] ") +
                          line(" SAVE data           [66]  RESET options  [99]") +
                          line(" RETURN to Dot Cloud menu [-1]  ") +
                          line("____________________________________________") + "\n" + ask(" enter option number : ");
const std::string kWait = "\n" + ask("  Hit RETURN to continue : ");
const std::string kOutOfRange =
    "\n" + line("ERROR you have entered an invalid number.") + line("Please enter a value between 1 -   2");
const std::string kUnreadable = "\n" + line("Invalid entry. Please make a new selection");
const std::string kStatsHeader = "       bw      df      gcv     msr     mse     EV      msw     nps";

TEST(SingleClassView, SelectionErrorsAndReport) {
  ViewFixture f;
  SingleClassView view;
  const Visit v = visit(f, view, "0\n\nx\n\n3\n\n1\n-1\n");
  EXPECT_EQ(v.out, class_table() + kOutOfRange + kWait + class_table() + kUnreadable + kWait + class_table() +
                       kOutOfRange + kWait + class_table() + kMenu);
  EXPECT_EQ(v.report, "\n from Gralvoplt4 *****\n " + pad256(" Age Class    1  to   10 INC=   10 bw=  25") + "\n" +
                          pad256(kStatsHeader) + "\n" +
                          pad256(" " + fmt("%8d%8d%8.3f%8.3f %8.3f%8.3f%8.3f%8d", 25, 6, 0.123, 0.2, 0.3, 0.4, 0.5, 10)) +
                          "\n\n");
  // The entry reset: black background, white frame and text, the view's own
  // flag set; the display's flag left alone.
  EXPECT_EQ(f.style.bg_red, 0);
  EXPECT_EQ(f.style.frame_colour, 15);
  EXPECT_EQ(f.style.darkbg, 0);
  EXPECT_EQ(view.darkbg(), 1);
  // The class shown: 1901-1910 gives 1900-1920; 0.8 to 2.1 gives 1 to 2.5.
  EXPECT_EQ(f.style.x_min, 1900.0f);
  EXPECT_EQ(f.style.x_max, 1920.0f);
  EXPECT_EQ(f.style.y_min, 1.0f);
  EXPECT_EQ(f.style.y_max, 2.5f);
}

TEST(SingleClassView, EarlierReleaseAsksAgainAtOnce) {
  ViewFixture f;
  SingleClassView view;
  const Visit v = visit(f, view, "0\nx\n2\n42\n-1\n", Release::gralvo24);
  EXPECT_EQ(v.out, class_table() + kOutOfRange + class_table() + kUnreadable + class_table() + kMenu + "\n" +
                       line("Unknown option re-enter a valid number") + kMenu);
  EXPECT_EQ(f.style.bg_red, 254);
}

TEST(SingleClassView, MenuCodes) {
  ViewFixture f;
  SingleClassView view;
  const fs::path saved = display_scratch("single_class_view_save") / "curves.txt";
  // x max to 2100 and redraw; RESET keeps it; the bounds in colour 4; a white
  // background; an unknown code; class 2 anew; the curves file.
  const Visit v = visit(f, view,
                        "1\n14\n2100\n0\n99\n3\n2\n4\n1\n1\n42\n\n55\n2\n66\n" + saved.string() + "\n-1\n");
  EXPECT_EQ(f.style.line_colour[1], 4);
  EXPECT_EQ(f.style.line_colour[0], 1);
  EXPECT_EQ(f.style.bg_red, 255);
  EXPECT_EQ(view.darkbg(), 0);
  EXPECT_EQ(f.style.darkbg, 0);
  // Class 2 anew: 1950-1960 gives 1950-1970, values 2 to 2.5 give 2 to 3.5.
  EXPECT_EQ(f.style.x_min, 1950.0f);
  EXPECT_EQ(f.style.x_max, 1970.0f);
  EXPECT_EQ(f.style.y_min, 2.0f);
  EXPECT_EQ(f.style.y_max, 3.5f);
  EXPECT_NE(v.out.find(kMenu + "\n" + line("Unknown option re-enter a valid number") + kWait + kMenu + class_table()),
            std::string::npos);
  EXPECT_NE(v.out.find(kMenu + "Enter file name for OPEN on UNIT 17: " + kMenu), std::string::npos);
  EXPECT_EQ(file_text(saved).substr(0, 41), " Raw Age Class Clouds and Splines ------\n");
  // Two selections, two sets of statistics lines.
  EXPECT_NE(v.report.find(" Age Class   11  to   30 INC=   20 bw=  41"), std::string::npos);

  ViewFixture g;
  SingleClassView kept;
  visit(g, kept, "1\n14\n2100\n0\n99\n-1\n");
  EXPECT_EQ(g.style.x_max, 2100.0f);
  EXPECT_EQ(kept.darkbg(), 1);
}

TEST(SingleClassView, NoClassReturnsAtOnce) {
  ViewFixture f;
  f.table.nclass = 0;
  SingleClassView view;
  const Visit v = visit(f, view, "");
  EXPECT_EQ(v.out, "");
  EXPECT_EQ(v.report, "");
}

TEST(SingleClassView, WindowsAndTicks) {
  struct Case {
    const char* what;
    float first_year, last_year;  // curve and cloud years
    float low, high;              // lowest lower and highest upper value
    float x_min, x_max, x_major;
    int x_minor;
    float y_min, y_max, y_major;
    int y_minor;
  };
  const Case cases[] = {
      {"1853-1987", 1853, 1987, 1.0f, 2.3f, 1850, 1990, 20, 10, 1, 2.5f, 1, 10},
      {"a last year on a decade", 1900, 1990, 1.0f, 2.6f, 1900, 2000, 10, 10, 1, 3.5f, 1, 10},
      {"a lowest bound below 0", 1900, 1905, -0.3f, 0.4f, 1900, 1910, 10, 10, 0, 0.5f, 0.5f, 5},
      {"span 400", 1600, 1990, 0.0f, 8.0f, 1600, 2000, 50, 5, 0, 8.5f, 2, 10},
      {"span 760", 1200, 1950, 0.0f, 12.0f, 1200, 1960, 100, 10, 0, 12.5f, 2, 5},
      {"span 1060", 900, 1950, 0.6f, 1.2f, 900, 1960, 250, 5, 1, 1.5f, 0.5f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto rdata = std::make_unique<AgeClassPlanes>();
    AgeClassTable table;
    table.nclass = 1;
    // A curve of two points at the first and last year with the extremes of
    // its bounds, a cloud point inside the span.
    table.ncomp[0] = 2;
    table.ndots[0] = 1;
    const float se = 0.1f;
    rdata->curve_year(1, 1) = c.first_year;
    rdata->curve_value(1, 1) = c.low + se;
    rdata->curve_se(1, 1) = se;
    rdata->curve_year(1, 2) = c.last_year;
    rdata->curve_value(1, 2) = c.high - se;
    rdata->curve_se(1, 2) = se;
    rdata->cloud_year(1, 1) = (c.first_year + c.last_year) / 2;
    rdata->cloud_value(1, 1) = (c.low + c.high) / 2;
    PlotStyle style;
    fill_class_view(*rdata, table, 1, style);
    EXPECT_EQ(style.x_min, c.x_min);
    EXPECT_EQ(style.x_max, c.x_max);
    EXPECT_EQ(style.x_major, c.x_major);
    EXPECT_EQ(style.x_minor, c.x_minor);
    EXPECT_EQ(style.y_min, c.y_min);
    EXPECT_EQ(style.y_max, c.y_max);
    EXPECT_EQ(style.y_major, c.y_major);
    EXPECT_EQ(style.y_minor, c.y_minor);
    // The drawing planes: years, curve, upper and lower bound, the cloud.
    EXPECT_EQ(rdata->work_z(2), c.last_year);
    EXPECT_EQ(rdata->curve_x(2), c.high - se);
    EXPECT_FLOAT_EQ(rdata->merged_y(2), c.high);
    EXPECT_FLOAT_EQ(rdata->merged_x(1), c.low);
    EXPECT_EQ(rdata->fit_x(1), (c.first_year + c.last_year) / 2);
  }
}

// Code 77 in a child process on the real standard input and output: PLplot
// asks for the file name itself, and the next drawing goes to the screen.
TEST(SingleClassView, PostScriptFileNamedAtPlplotsPrompt) {
  const fs::path dir = display_scratch("single_class_view_ps");
  DisplayChild child = start_child(dir, "1\n77\nview.ps\n0\n-1\n", {{"GRALVO_SCREEN_DEVICE", "null"}}, [] {
    try {
      Records io(stdin, stdout, stderr);
      io.open(kReportUnit, "report", OpenOptions{});
      ViewFixture f;
      SingleClassView view;
      ScreenDevice screen;
      view.run(io, Release::gralvo25w, screen, *f.rdata, f.table, f.style, 2);
      io.close_all();
    } catch (const RunEnd&) {
      return 3;
    }
    return 0;
  });
  ASSERT_EQ(child.wait(120), 0) << file_text(dir / "console.err");
  const std::string out = file_text(dir / "console.out");
  const std::string prompt = "Enter graphics output file name: ";
  EXPECT_NE(out.find(ask(" enter option number : ") + prompt), std::string::npos);
  EXPECT_EQ(out.find(prompt), out.rfind(prompt));  // asked once only
  EXPECT_EQ(file_text(dir / "view.ps").substr(0, 4), "%!PS");
}

}  // namespace
}  // namespace gralvo
