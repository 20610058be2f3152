// The aligned-series display driven through every code of its PLOT Options
// Menu with a scripted console, drawing on PLplot's null device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/scripted_console.hpp"
#include "tests/common/child_display.hpp"
#include "tests/common/console_text.hpp"
#include "displays/aligned_series_display.hpp"
#include "tests/common/series_fixture.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;

// The rcs flag swaps two lines: code 5 offers "RCS fit color" instead of the unavailable symbol
// colour, and -1 returns to the RCS menu instead of the main menu. In the tests only ivar 4 gets
// the RCS form.
std::string plot_menu(bool rcs) {
  return "\n\n" + line("************ PLOT Options Menu *************") +
         line(" REPLOT             [0]   Major Ticks X  [8] ") +
         line(" Background color   [1]   Minor Ticks X  [9]") +
         line(" Frame color        [2]   Major Ticks Y  [10]") +
         line(" Line color         [3]   Minor Ticks Y  [11]") +
         line(" Text color         [4]   Max. X         [14]") +
         line(rcs ? " RCS fit color      [5]   Min. X         [15]" : " Symbol color     [n/a]   Min. X         [15]") +
         line(" Line Style         [6]   Max. Y         [16]") +
         line(" Symbol type      [n/a]   Min. Y         [17]") +
         line(" (rescaling bottom plot Y axis is not allowed) ") +
         line(" SAVE data         [66]   SAVE plot(b/w) [77]") +
         line(" SAVE plot(color)  [88]   RESET options  [99]") +
         line(rcs ? "           RETURN to RCS MENU [-1]" : "           RETURN to MAIN MENU [-1]") +
         line("_____________________________________________") + "\n" + ask(" Enter option number > ");
}
// The pause that gralvo25w shows after a message; EarlierReleaseDoesNotWait shows that gralvo24
// omits it.
const std::string kWait = "\n" + ask("Hit RETURN to continue : ");
// Shown for a code the menu does not offer, such as 18, and for an answer that is not a number.
const std::string kUnknown = "\n" + line("Unknown option re-enter a valid number");
// The code is passed already right-aligned in two columns, as in " 5".
std::string not_available(const std::string& code) {
  return "\n" + line("This Option [" + code + "] not available for this plot");
}
// Code 66 shows this menu; answer 3 leads back, and the plot menu is printed again.
const std::string kSaveMenu = "\n" + line("******** SAVE Data Options *************") +
                              line("AGE Aligned or X-Dated Series - Decade [1]") +
                              line("AGE Aligned or X-Dated Series") +
                              line("        w/Sample Depth        - Column [2]") +
                              line("RETURN to Plot Menue                   [3]") +
                              line("*****************************************") + "\n" + ask("Enter Selection : ");

// Two series spanning the calendar years 1723-1988 and the cambial ages 1-200,
// largest value 3.2: x axes 1716-1990 (ticks 50, 5) and 0-210 (50, 5), y axis
// 0-4 (1, 10).
class AlignedDisplay : public ::testing::Test {
 protected:
  // Sending drawing to the null device keeps every test off the screen.
  void SetUp() override {
    setenv("GRALVO_SCREEN_DEVICE", "null", 1);
    data_.add("TREE01", 1723, 0, 100, {100, 150, 320, 250, 90});
    // With 191 rings skipped, the nine values sit at ages 192-200 and years 1980-1988, so the two
    // series never share a year and years 1728-1979 have depth 0.
    data_.add("TREE02", 1980, 191, 100, {50, 60, 70, 80, 90, 100, 110, 120, 130});
    data_.summarise();
    // 12 characters plus 28 blanks fill the 40-column file-name field, as "cloud.raw" plus 31 does
    // in the dot-cloud fixture.
    data_.state.raw_file_name = "dialogue.raw" + blanks(28);
    // A flat regional curve of 1.0 for ages 1-200; index j holds age j+1.
    for (int j = 0; j < 200; ++j) data_.state.rcs_curve[static_cast<std::size_t>(j)] = 1.0f;
  }

  // Runs the display; returns the console text.
  std::string run(Release release, int ivar, int plotmode, const std::string& input) {
    // ivar picks the variable and menu_option the plot mode: 1 plots by cambial age, 2 by calendar
    // year.
    data_.state.ivar = ivar;
    data_.state.menu_option = plotmode;
    ScriptedConsole console(input);
    // A new display for every call, although EveryVisitStartsFromTheDefaults shows that a reused
    // one also starts from the defaults.
    AlignedSeriesDisplay display(console.io, release, screen_);
    display.run(data_.store, data_.state, y_.data(), x_.data());
    return console.out();
  }

  SeriesFixture data_;
  ScreenDevice screen_;
  // Work arrays handed to the display, which leaves the last polyline it drew in them; kMaxRings
  // entries cover any series.
  std::vector<float> y_ = std::vector<float>(kMaxRings), x_ = std::vector<float>(kMaxRings);
};

// Each answer is followed by the menu again. Code 0 and the empty answer redraw, 99 resets and
// autoscales, and an answer of 100 to the menu is taken as 10, so the 3 after it answers the Y
// major tick prompt.
TEST_F(AlignedDisplay, EveryMenuCodeByCalendarYear) {
  const std::string input =
      "0\n"            // redraw
      "1\n1\n"         // white background
      "2\n3\n"         // frame
      "3\n1\n"         // line colour
      "4\n2\n"         // text
      "5\n\n"          // no symbols here
      "6\n2\n"         // line style
      "7\nx\n\n"       // no glyphs either; an unreadable answer asks again
      "8\n25\n"        // X major ticks
      "8\n30\n"        // shows the 25 just set
      "9\n5\n10\n2\n11\n4\n"
      "12\n3\n13\n2\n"  // z ticks, which this display never uses
      "14\n300\n15\n10\n16\n6\n17\n1\n"
      "66\n3\n"        // SAVE Data Options, straight back
      "99\n"           // reset, autoscale, redraw
      "8\n50\n14\n1990\n16\n4\n"  // the autoscaled values again
      "18\n\n"         // not offered
      "x\n\n"          // not a number
      "100\n3\n"       // read as 10
      "\n"             // empty: 0, redraw
      "-1\n";
  const std::string m = plot_menu(false);
  // Built in step with the input: m is printed before the first answer and after each finished
  // option. The 7 with "x" gives two pauses because the unreadable answer is asked for again.
  const std::string expected =
      m + m + kBackgroundPrompt + m + kColourList + ask("Select new FRAME color [0-15] : ") + m + kColourList +
      "\n" + ask("Select new LINE color: [0-15] : ") + m + kColourList + "\n" +
      ask("Select new TEXT color: [0-15] : ") + m + not_available(" 5") + kWait + m +
      "\n" + ask("Change LINE style: Enter a value [1-8] > ") + m + not_available(" 7") + kWait + kWait + m +
      change("X axis major tics", "   50.") + m + change("X axis major tics", "   25.") + m +
      change("X axis minor tics", "   5") + m + change("Y axis major tics", "    1.") + m +
      change("Y axis minor tics", "  10") + m + change("Z axis major tics", "    0.") + m +
      change("Z axis minor tics", "   0") + m + change("X axis MAX value", "1990.000") + m +
      change("X axis MIN value", "1716.000") + m + change("Y axis MAX value", "   4.000") + m +
      change("Y axis MIN value", "   0.000") + m + kSaveMenu + m + m + change("X axis major tics", "   50.") + m +
      change("X axis MAX value", "1990.000") + m + change("Y axis MAX value", "   4.000") + m + kUnknown + kWait +
      m + kUnknown + kWait + m + change("Y axis major tics", "    1.") + m + m;
  // Variable 1 by calendar year, so the X range is the year span 1716-1990.
  EXPECT_EQ(run(Release::gralvo25w, 1, 2, input), expected);

  // The work arrays hold the last polyline drawn: the sample depth by year.
  EXPECT_EQ(x_[0], 1723.0f);
  // 1723 holds only TREE01, 1988 only TREE02, and 1900 lies in the gap between them.
  EXPECT_EQ(y_[0], 1.0f);
  EXPECT_EQ(x_[1988 - 1723], 1988.0f);
  EXPECT_EQ(y_[1988 - 1723], 1.0f);
  EXPECT_EQ(y_[1900 - 1723], 0.0f);
}

// By cambial age the X axis autoscales to 0-210. Answering 1 to both prompts still shows the
// defaults, because each prompt shows the current value before the answer.
TEST_F(AlignedDisplay, CambialAgeAxis) {
  const std::string m = plot_menu(false);
  EXPECT_EQ(run(Release::gralvo25c, 1, 1, "8\n1\n14\n1\n-1\n"),
            m + change("X axis major tics", "   50.") + m + change("X axis MAX value", " 210.000") + m);
  // The last polyline runs over ages 1-200; age 200 holds only TREE02, hence depth 1.
  EXPECT_EQ(x_[0], 1.0f);
  EXPECT_EQ(x_[199], 200.0f);
  EXPECT_EQ(y_[199], 1.0f);
}

// For RCS indices (ivar 3) the Y minimum defaults to 0.400 instead of 0. The expected text shows
// the visit ending at the menu answer -5, with no "Unknown option" message.
TEST_F(AlignedDisplay, RcsIndicesStartBelowTheSmallestValue) {
  const std::string m = plot_menu(false);
  EXPECT_EQ(run(Release::gralvo25w, 3, 1, "17\n0\n-5\n"), m + change("Y axis MIN value", "   0.400") + m);
}

// This table differs from the common one: Black is 0 and White is 15. Answers 16 and -3 each bring
// the range message and the prompt again until 7 is taken.
TEST_F(AlignedDisplay, RegionalCurveColour) {
  const std::string rcs_table = "\n" + line("COLOR TABLE ______________________________________________") +
                                line("Black(0) Red(1)  Yellow(2)  Green(3)  Aquamarine(4) Pink(5) ") +
                                line("Wheat(6)  Grey(7)  Browm(8)  Blue(9)  BlueViolet(10)") +
                                line("Cyan(11)  Turquoise(12)  Magenta(13)  Salmon(14)  White(15)") +
                                line("___________________________________________________________") + "\n";
  const std::string prompt = ask("Select new RCS LINE color: [0-15] : ");
  const std::string range = "\n" + line("You must enter a value between 0 and 15") + "\n";
  const std::string m = plot_menu(true);
  EXPECT_EQ(run(Release::gralvo25w, 4, 1, "5\n16\n-3\n7\n7\n\n-1\n"),
            m + rcs_table + prompt + range + prompt + range + prompt + m + not_available(" 7") + kWait + m);
}

TEST_F(AlignedDisplay, EarlierReleaseDoesNotWait) {
  const std::string m = plot_menu(false);
  // Under gralvo24 codes 5 and 7 print their message with no pause and read no answer, and the
  // save menu's answer 0 leads straight back to the plot menu.
  EXPECT_EQ(run(Release::gralvo24, 1, 2, "5\n7\n18\nx\n66\n0\n-1\n"),
            m + not_available(" 5") + m + not_available(" 7") + m + kUnknown + m + kUnknown + m + kSaveMenu + m);
}

// An unreadable colour number stops the whole run with status -1, where an unreadable menu code
// only prints "Unknown option".
TEST_F(AlignedDisplay, UnreadableColourEndsTheRun) {
  data_.state.ivar = 4;
  data_.state.menu_option = 1;
  ScriptedConsole console("5\nx\n");
  AlignedSeriesDisplay display(console.io, Release::gralvo25w, screen_);
  const RunEnd end = console.expect_stop([&] { display.run(data_.store, data_.state, y_.data(), x_.data()); });
  EXPECT_EQ(end.status, -1);
}

// Settings changed during one visit are gone at the next.
TEST_F(AlignedDisplay, EveryVisitStartsFromTheDefaults) {
  data_.state.ivar = 1;
  data_.state.menu_option = 2;
  ScriptedConsole console("8\n25\n-1\n8\n1\n-1\n");
  AlignedSeriesDisplay display(console.io, Release::gralvo25w, screen_);
  display.run(data_.store, data_.state, y_.data(), x_.data());
  // The second visit on the same object shows the default 50 again, not the 25 set in the first.
  display.run(data_.store, data_.state, y_.data(), x_.data());
  const std::string m = plot_menu(false);
  EXPECT_EQ(console.out(), m + change("X axis major tics", "   50.") + m + m + change("X axis major tics", "   50.") + m);
}

// The texts PLplot's SVG device writes for a page, in drawing order, with
// character references decoded (the device writes every character as &#xHH;).
std::vector<std::string> svg_texts(const std::string& svg) {
  std::vector<std::string> texts;
  // The lazy match keeps each text element separate, even across line breaks.
  static const std::regex kText("<text[^>]*>([\\s\\S]*?)</text>");
  // Literal whitespace is only layout, because the device writes even spaces as references.
  // Removing inner tags joins the pieces of one label.
  static const std::regex kTag("<[^>]*>|\\s");
  static const std::regex kCharacter("&#x([0-9A-Fa-f]+);");
  for (std::sregex_iterator it(svg.begin(), svg.end(), kText), end; it != end; ++it) {
    const std::string body = std::regex_replace((*it)[1].str(), kTag, "");
    std::string text;
    std::size_t at = 0;
    // Copies the plain text before each reference, then the decoded character; for example
    // "&#x52;&#x43;" becomes "RC".
    for (std::sregex_iterator c(body.begin(), body.end(), kCharacter), none; c != none; ++c) {
      text += body.substr(at, static_cast<std::size_t>(c->position()) - at);
      // The code is cast to a single char, so only one-byte characters come through whole.
      text += static_cast<char>(std::stoi((*c)[1].str(), nullptr, 16));
      at = static_cast<std::size_t>(c->position() + c->length());
    }
    texts.push_back(text + body.substr(at));
  }
  return texts;
}

// The labels and tick numbers of both panels, drawn on PLplot's SVG device in
// place of the screen: the axis labels follow the plot mode and the variable,
// "RCS Standardization" marks RCS pages, and the tick numbers follow the
// autoscale (ca533.raw: ages 1-1343, years 626-1983, largest value 3.03,
// sample depth up to 34 by age and 30 by year).
TEST(AlignedDisplayPage, LabelsAndTicksByPlotModeAndVariable) {
  // The tick numbers that ca533.raw autoscales to on each axis.
  const std::vector<std::string> by_age = {"0", "250", "500", "750", "1000", "1250"};
  const std::vector<std::string> by_year = {"750", "1000", "1250", "1500", "1750"};
  const std::vector<std::string> values = {"0", "1", "2", "3", "4"};
  const std::vector<std::string> depth = {"0", "20"};
  struct Case {
    int ivar, plotmode;
    const char* x_label;
    const char* y_label;
    bool rcs;
  };
  const Case cases[] = {
      {1, 1, "Cambial Growth Years", "Ring Widths(mm.)", false},
      {2, 2, "X-Dated Calendar Years", "Spline Values(mm.)", false},
      {3, 2, "X-Dated Calendar Years", "RCS Index Values(mm.)", true},
      {4, 1, "Cambial Growth Years", "Ring Widths(mm.)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ivar " << c.ivar << ", plot mode " << c.plotmode);
    const auto dir = display_scratch("svg_page_" + std::to_string(c.ivar));
    // The script answers PLplot's SVG file-name prompt with page.svg, then leaves the menu with
    // -1.
    DisplayChild child = start_display(dir, "ca533.raw", c.plotmode, c.ivar, "page.svg\n-1\n",
                                       {{"GRALVO_SCREEN_DEVICE", "svg"}});
    ASSERT_EQ(child.wait(120), 0) << file_text(dir / "console.err");

    // Expected order: the top panel's X ticks, value ticks, file name and two labels; then the
    // bottom panel's X ticks, depth ticks and labels; the RCS mark comes last.
    const auto& x_ticks = c.plotmode == 1 ? by_age : by_year;
    std::vector<std::string> expected = x_ticks;
    expected.insert(expected.end(), values.begin(), values.end());
    expected.insert(expected.end(), {"ca533.raw", c.x_label, c.y_label});
    expected.insert(expected.end(), x_ticks.begin(), x_ticks.end());
    expected.insert(expected.end(), depth.begin(), depth.end());
    expected.insert(expected.end(), {"Sample Depth", c.x_label, "Number of Observations"});
    if (c.rcs) expected.emplace_back("RCS Standardization");
    EXPECT_EQ(svg_texts(file_text(dir / "page.svg")), expected);
  }
}

}  // namespace
}  // namespace gralvo
