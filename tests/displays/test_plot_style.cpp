// The plot appearance dialogue: every code in every plot mode, the class lists
// and the defaults, compared with the console text byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/common/scripted_console.hpp"
#include "tests/common/console_text.hpp"
#include "displays/plot_style.hpp"
#include "records/console_dialogue.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;

// Class ages: class c runs from 10c-9 to 10c.
struct Classes {
  // Indexed by class number minus one, so class 2 runs from 11 to 20, as the list rows show. The
  // 56 entries match the style arrays.
  int start[56];
  int stop[56];
  Classes() {
    for (int c = 1; c <= 56; ++c) {
      start[c - 1] = 10 * c - 9;
      stop[c - 1] = 10 * c;
    }
  }
};

// A style whose every field differs from the defaults and from every answer.
PlotStyle marked_style() {
  PlotStyle s;
  s.bg_red = s.bg_green = s.bg_blue = 77;
  s.darkbg = 7;
  s.frame_colour = s.text_colour = 7;
  // All 56 entries are filled, so a write to any class index, whether in use or beyond, shows in
  // the comparison.
  s.line_colour.fill(7);
  s.symbol_colour.fill(7);
  s.line_style.fill(7);
  s.symbol_code.fill(7);
  s.x_major = s.y_major = s.z_major = 20.0f;
  s.x_minor = s.y_minor = s.z_minor = 7;
  s.x_min = s.y_min = s.z_min = -1.5f;
  s.x_max = s.y_max = s.z_max = 210.0f;
  return s;
}

struct Case {
  const char* what;
  Release release;
  // code is the PlotOption as a number; plotmode selects which dialogue the code leads to; nclass
  // is the number of classes in use for the class lists.
  int code, plotmode, nclass;
  std::string input;
  std::string out;
  std::function<void(PlotStyle&)> change;  // what the call does to marked_style()
};

// Each case starts from marked_style(). The expected style is marked_style with change applied, or
// unchanged when change is null, and every field is compared.
void run_cases(const Case* begin, const Case* end) {
  const Classes classes;
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(::testing::Message() << c->what << " (code " << c->code << ", plot mode " << c->plotmode << ")");
    ScriptedConsole console(c->input);
    PlotStyle style = marked_style();
    // The cast lets codes with no named option, such as 0 or 100, reach plotstyle.
    plotstyle(console.io, c->release, static_cast<PlotOption>(c->code), style, c->plotmode, c->nclass, classes.start,
              classes.stop);
    EXPECT_EQ(console.out(), c->out);
    PlotStyle expected = marked_style();
    if (c->change) c->change(expected);
    EXPECT_EQ(style.bg_red, expected.bg_red);
    EXPECT_EQ(style.bg_green, expected.bg_green);
    EXPECT_EQ(style.bg_blue, expected.bg_blue);
    EXPECT_EQ(style.darkbg, expected.darkbg);
    EXPECT_EQ(style.frame_colour, expected.frame_colour);
    EXPECT_EQ(style.text_colour, expected.text_colour);
    EXPECT_EQ(style.line_colour, expected.line_colour);
    EXPECT_EQ(style.symbol_colour, expected.symbol_colour);
    EXPECT_EQ(style.line_style, expected.line_style);
    EXPECT_EQ(style.symbol_code, expected.symbol_code);
    EXPECT_EQ(style.x_major, expected.x_major);
    EXPECT_EQ(style.x_minor, expected.x_minor);
    EXPECT_EQ(style.y_major, expected.y_major);
    EXPECT_EQ(style.y_minor, expected.y_minor);
    EXPECT_EQ(style.z_major, expected.z_major);
    EXPECT_EQ(style.z_minor, expected.z_minor);
    EXPECT_EQ(style.x_min, expected.x_min);
    EXPECT_EQ(style.x_max, expected.x_max);
    EXPECT_EQ(style.y_min, expected.y_min);
    EXPECT_EQ(style.y_max, expected.y_max);
    EXPECT_EQ(style.z_min, expected.z_min);
    EXPECT_EQ(style.z_max, expected.z_max);
  }
}

constexpr Release k25 = Release::gralvo25w;
constexpr Release k24 = Release::gralvo24;

TEST(PlotStyle, BackgroundFrameAndText) {
  // Code 1 sets the background: 0 is black, 1 white, 2 typed red, green and blue, and any other
  // answer changes nothing. The later release sets darkbg to 1 for black and 0 for white or typed
  // values. The earlier release leaves darkbg alone and uses 254 for white. Codes 2 and 4 take the
  // frame and text colours in any plot mode.
  const Case cases[] = {
      {"black", k25, 1, 1, 0, "0\n", kBackgroundPrompt,
       [](PlotStyle& s) { s.bg_red = s.bg_green = s.bg_blue = 0, s.darkbg = 1; }},
      {"white", k25, 1, 2, 0, "1\n", kBackgroundPrompt,
       [](PlotStyle& s) { s.bg_red = s.bg_green = s.bg_blue = 255, s.darkbg = 0; }},
      {"user defined", k25, 1, 3, 0, "2\n10\n20\n30\n",
       kBackgroundPrompt + ask("Enter RED value [0-255] > ") + ask("Enter GREEN value [0-255] > ") +
           ask("Enter BLUE value [0-255] > "),
       [](PlotStyle& s) { s.bg_red = 10, s.bg_green = 20, s.bg_blue = 30, s.darkbg = 0; }},
      {"answer 3 changes nothing", k25, 1, 4, 0, "3\n", kBackgroundPrompt, nullptr},
      {"earlier release: near white, no flag", k24, 1, 1, 0, "1\n", kBackgroundPrompt,
       [](PlotStyle& s) { s.bg_red = s.bg_green = s.bg_blue = 254; }},
      {"earlier release: black, no flag", k24, 1, 3, 0, "0\n", kBackgroundPrompt,
       [](PlotStyle& s) { s.bg_red = s.bg_green = s.bg_blue = 0; }},
      {"frame", k25, 2, 3, 0, "9\n", kColourList + ask("Select new FRAME color [0-15] : "),
       [](PlotStyle& s) { s.frame_colour = 9; }},
      {"text", k25, 4, 4, 0, "3\n", kColourList + "\n" + ask("Select new TEXT color: [0-15] : "),
       [](PlotStyle& s) { s.text_colour = 3; }},
      {"values are stored as typed", k25, 2, 1, 0, "99\n", kColourList + ask("Select new FRAME color [0-15] : "),
       [](PlotStyle& s) { s.frame_colour = 99; }},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(PlotStyle, TicksAndRanges) {
  // Codes 8 to 19 each change one tick spacing or range, and change() shows the current value,
  // here taken from marked_style. Minor ticks on y and z are read with i4, so 12345 keeps only
  // 1234, while x minor takes the whole number.
  const Case cases[] = {
      {"x major", k25, 8, 1, 0, "25\n", change("X axis major tics", "   20."), [](PlotStyle& s) { s.x_major = 25; }},
      {"x minor, list-directed", k25, 9, 2, 0, "12345\n", change("X axis minor tics", "   7"),
       [](PlotStyle& s) { s.x_minor = 12345; }},
      {"y major", k25, 10, 3, 0, "0.5\n", change("Y axis major tics", "   20."),
       [](PlotStyle& s) { s.y_major = 0.5f; }},
      {"y minor, read with i4", k25, 11, 4, 0, "12345\n", change("Y axis minor tics", "   7"),
       [](PlotStyle& s) { s.y_minor = 1234; }},
      {"z major", k25, 12, 3, 0, "4\n", change("Z axis major tics", "   20."), [](PlotStyle& s) { s.z_major = 4; }},
      {"z minor, read with i4", k25, 13, 1, 0, "  3\n", change("Z axis minor tics", "   7"),
       [](PlotStyle& s) { s.z_minor = 3; }},
      {"x max", k25, 14, 1, 0, "300\n", change("X axis MAX value", " 210.000"), [](PlotStyle& s) { s.x_max = 300; }},
      {"x min", k25, 15, 2, 0, "1700\n", change("X axis MIN value", "  -1.500"),
       [](PlotStyle& s) { s.x_min = 1700; }},
      {"y max", k25, 16, 3, 0, "2.5\n", change("Y axis MAX value", " 210.000"),
       [](PlotStyle& s) { s.y_max = 2.5f; }},
      {"y min", k25, 17, 4, 0, "-1\n", change("Y axis MIN value", "  -1.500"), [](PlotStyle& s) { s.y_min = -1; }},
      {"z max", k25, 18, 3, 0, "9\n", change("Z axis MAX value", " 210.000"), [](PlotStyle& s) { s.z_max = 9; }},
      {"z min", k24, 19, 3, 0, "1\n", change("Z axis MIN value", "  -1.500"), [](PlotStyle& s) { s.z_min = 1; }},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(PlotStyle, OtherCodesDoNothing) {
  // These codes print, read and change nothing; 98 and 100 lie on either side of 99, the code the
  // Defaults test uses.
  const Case cases[] = {
      {"0", k25, 0, 1, 0, "", "", nullptr},   {"20", k25, 20, 3, 0, "", "", nullptr},
      {"98", k25, 98, 4, 0, "", "", nullptr}, {"100", k25, 100, 2, 0, "", "", nullptr},
      {"-1", k24, -1, 3, 0, "", "", nullptr},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(PlotStyle, SeriesPlotsChangeTheirOneLine) {
  // In plot modes 1 and 2, codes 3 and 6 write only entry 0 and show no class list.
  const Case cases[] = {
      {"line colour", k25, 3, 1, 0, "1\n", kColourList + "\n" + ask("Select new LINE color: [0-15] : "),
       [](PlotStyle& s) { s.line_colour[0] = 1; }},
      {"line colour", k25, 3, 2, 0, "14\n", kColourList + "\n" + ask("Select new LINE color: [0-15] : "),
       [](PlotStyle& s) { s.line_colour[0] = 14; }},
      {"line style", k25, 6, 1, 0, "3\n", "\n" + ask("Change LINE style: Enter a value [1-8] > "),
       [](PlotStyle& s) { s.line_style[0] = 3; }},
      {"line style", k24, 6, 2, 0, "8\n", "\n" + ask("Change LINE style: Enter a value [1-8] > "),
       [](PlotStyle& s) { s.line_style[0] = 8; }},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The class list of plot mode 3 with its header, rows and prompts.
std::string header(int code) {
  // Colour codes 3 and 5 use the word color; the others use change, and code 7 adds the glyph
  // hint.
  if (code == 3 || code == 5) {
    return "\n" + line("Select age class to color:") + line("[enter  0  to color all classes the same]") +
           line("[enter -1  to quit]") + "\n";
  }
  return "\n" + line("Select age class to change:") + line("[enter  0  to change all classes the same]") +
         line(code == 7 ? "[enter -1  to quit]  <32 = no symbol, 18 = star>" : "[enter -1  to quit]") + "\n";
}
// Two classes per row, built from the Classes ages; the two rows are enough for up to four
// classes.
const char* const kRows[] = {
    "[  1]    1-  10   [  2]   11-  20",
    "[  3]   21-  30   [  4]   31-  40",
};
std::string rows(int nclass) {
  std::string text;
  // (nclass + 1) / 2 rows, so one class gives one row, which still lists class 2, and zero classes
  // give none.
  for (int r = 1; r <= (nclass + 1) / 2; ++r) text += line(kRows[r - 1]);
  return text;
}
std::string class_prompt(int code) {
  // Code 5's prompt has a space before the colon that code 3's prompt lacks.
  return "\n" + ask(code == 3   ? "Enter the classnum to color: "
                     : code == 5 ? "Enter the classnum to color : "
                                 : "Enter the classnum to change : ");
}
std::string value_prompt(int code) {
  return ask(code == 3   ? "Select new LINE color: [0-15] : "
              : code == 5 ? "Select new SYMBOL color: [0-15] : "
              : code == 6 ? "Select new LINE style [1-8] : "
                          : "Select new SYMBOL style [0-126] <32 = no symbol> : ");
}
// Code 7, and any code other than 3, 5 and 6, maps to the symbol codes.
std::array<int, 56>& entries_of(PlotStyle& s, int code) {
  return code == 3 ? s.line_colour : code == 5 ? s.symbol_colour : code == 6 ? s.line_style : s.symbol_code;
}

TEST(PlotStyle, ClassLists) {
  for (const int code : {3, 5, 6, 7}) {
    // The colour codes print the colour list before the class list.
    const std::string lead = code == 3 || code == 5 ? kColourList : "";
    // The list is printed again after each class answer, until -1 ends it.
    auto list = [&](int nclass) { return header(code) + rows(nclass) + class_prompt(code); };
    // Class 0 writes classes 1 to nclass. Any class up to 50 is accepted even beyond nclass, so 50
    // writes index 49. Classes outside -1 to 50 are asked again with no value prompt. Values are
    // read with i4, so 123456 becomes 1234.
    const Case cases[] = {
        {"one class: one row ending with class 2", k25, code, 3, 1, "-1\n", lead + list(1), nullptr},
        {"three classes: two rows ending with class 4; class 0 sets classes 1-3", k25, code, 3, 3,
         "0\n4\n-1\n", lead + list(3) + value_prompt(code) + list(3),
         [code](PlotStyle& s) { std::fill_n(entries_of(s, code).begin(), 3, 4); }},
        {"four classes: two rows; class 2, then class 50 (beyond those in use)", k25, code, 3, 4,
         "2\n11\n50\n12\n-1\n", lead + list(4) + value_prompt(code) + list(4) + value_prompt(code) + list(4),
         [code](PlotStyle& s) { entries_of(s, code)[1] = 11, entries_of(s, code)[49] = 12; }},
        {"class 0 with no classes changes nothing", k25, code, 3, 0, "0\n4\n-1\n",
         lead + list(0) + value_prompt(code) + list(0), nullptr},
        {"a class outside -1..50 is asked again", k24, code, 3, 1, "51\n-2\n-1\n",
         lead + list(1) + list(1) + list(1), nullptr},
        {"the value is read with i4", k25, code, 3, 1, "1\n123456\n-1\n",
         lead + list(1) + value_prompt(code) + list(1), [code](PlotStyle& s) { entries_of(s, code)[0] = 1234; }},
    };
    SCOPED_TRACE(code);
    run_cases(std::begin(cases), std::end(cases));
  }
}

TEST(PlotStyle, SingleClassView) {
  // In plot mode 4, codes 3 and 6 first ask whether to change the spline fit, entry 0, or the
  // error bounds, entry 1. Any other answer still reads the value but stores it nowhere. Codes 5
  // and 7 write entry 0 directly.
  const std::string line_colour_prompts = "\n" + line("Change Spline Fit color   [1]") +
                                          ask("Change Error Bounds color [2] :") + "\n" +
                                          ask("Select new LINE color [0-15] : ");
  const std::string line_style_prompts = "\n" + line("Change Spline Fit   [1]") + ask("Change Error Bounds [2] : ") +
                                         "\n" + ask("Select new LINE style [1-8] : ");
  const Case cases[] = {
      {"spline colour", k25, 3, 4, 0, "1\n9\n", kColourList + line_colour_prompts,
       [](PlotStyle& s) { s.line_colour[0] = 9; }},
      {"error bounds colour", k25, 3, 4, 0, "2\n10\n", kColourList + line_colour_prompts,
       [](PlotStyle& s) { s.line_colour[1] = 10; }},
      {"neither: the colour is asked and dropped", k25, 3, 4, 0, "3\n10\n", kColourList + line_colour_prompts,
       nullptr},
      {"spline style", k25, 6, 4, 0, "1\n2\n", line_style_prompts, [](PlotStyle& s) { s.line_style[0] = 2; }},
      {"error bounds style", k24, 6, 4, 0, "2\n5\n", line_style_prompts,
       [](PlotStyle& s) { s.line_style[1] = 5; }},
      {"neither style", k25, 6, 4, 0, "0\n5\n", line_style_prompts, nullptr},
      {"symbol colour", k25, 5, 4, 0, "12\n", kColourList + "\n" + ask("Select new SYMBOL color [0-15]  : "),
       [](PlotStyle& s) { s.symbol_colour[0] = 12; }},
      {"glyph", k25, 7, 4, 0, "32\n", "\n" + ask("Select new SYMBOL style [0-126] <32 = no symbol> : "),
       [](PlotStyle& s) { s.symbol_code[0] = 32; }},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(PlotStyle, Defaults) {
  // Reset in every mode sets the background and sets the frame and text colours to 15; darkbg
  // becomes 1 only when flag is set.
  auto common = [](PlotStyle& s, int bg, bool flag) {
    s.bg_red = s.bg_green = s.bg_blue = bg;
    if (flag) s.darkbg = 1;
    s.frame_colour = s.text_colour = 15;
  };
  // Plot modes 1 and 2 also reset the first entries of the line style, line colour, symbol colour
  // and symbol code arrays.
  auto series = [common](int bg, bool flag) {
    return [common, bg, flag](PlotStyle& s) {
      common(s, bg, flag);
      s.line_style[0] = s.line_style[1] = 1;
      s.line_colour[0] = s.line_colour[1] = s.line_colour[2] = 15;
      s.symbol_colour[0] = 15;
      s.symbol_code[0] = 18;
    };
  };
  // Plot mode 3 resets classes 1 to 50 whatever nclass is. Colours follow 1 + (i - 1) % 15, so
  // class 15 gets 15, class 16 gets 1 and class 50 gets 5.
  auto clouds = [common](PlotStyle& s) {
    common(s, 0, true);
    for (int i = 1; i <= 50; ++i) {
      s.line_style[i - 1] = 1;
      s.symbol_code[i - 1] = 18;
      s.line_colour[i - 1] = s.symbol_colour[i - 1] = 1 + (i - 1) % 15;
    }
  };
  const Case cases[] = {
      {"series by age", k25, 99, 1, 0, "", "", series(0, true)},
      {"series by year", k25, 99, 2, 0, "", "", series(0, true)},
      {"earlier release: near white, no flag", k24, 99, 2, 0, "", "", series(254, false)},
      {"dot clouds: all 50 classes whatever nclass", k25, 99, 3, 2, "", "", clouds},
      {"one class: colours, styles and glyphs stay", k25, 99, 4, 0, "", "", [common](PlotStyle& s) {
         common(s, 0, true);
       }},
  };
  run_cases(std::begin(cases), std::end(cases));

  // Spot checks of the colour cycle.
  PlotStyle s;
  ScriptedConsole console;
  // Null class arrays: this shows that the reset path runs without them.
  plotstyle(console.io, k25, PlotOption::reset, s, 3, 0, nullptr, nullptr);
  EXPECT_EQ(s.line_colour[14], 15);
  EXPECT_EQ(s.line_colour[15], 1);
  EXPECT_EQ(s.symbol_colour[49], 5);
  // Reset leaves entries 51 to 56 untouched, which the run_cases comparison against marked_style's
  // 7 also shows.
  EXPECT_EQ(s.line_colour[50], 0);  // beyond the class capacity
}

TEST(PlotStyle, UnreadableAnswersEndTheRun) {
  // Each of these codes reads a number from the console; the unreadable answer x ends the run with
  // status -1.
  for (const int code : {1, 2, 3, 8, 11, 14}) {
    SCOPED_TRACE(code);
    ScriptedConsole console("x\n");
    PlotStyle s;
    const RunEnd end = console.expect_stop(
        [&] { plotstyle(console.io, k25, static_cast<PlotOption>(code), s, 3, 0, nullptr, nullptr); });
    EXPECT_EQ(end.status, -1);
  }
}

TEST(DisplayMenus, UnknownOptionWaits) {
  const std::string unknown = "\n" + line("Unknown option re-enter a valid number");
  struct Case {
    ReturnPrompt prompt;
    bool wait;
    std::string input, out;
  };
  // With wait false nothing is read and only the message shows. With wait true, a prompt follows,
  // plain or indented. In the plain case, the answer x is followed by a second prompt, which the
  // empty line answers.
  const Case cases[] = {
      {ReturnPrompt::plain, true, "x\n\n", unknown + "\n" + ask("Hit RETURN to continue : ") + "\n" +
                                                 ask("Hit RETURN to continue : ")},
      {ReturnPrompt::indented, true, "5\n", unknown + "\n" + ask("  Hit RETURN to continue : ")},
      {ReturnPrompt::indented, false, "", unknown},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.input);
    unknown_option(console.io, c.prompt, c.wait);
    EXPECT_EQ(console.out(), c.out);
  }
}

}  // namespace
}  // namespace gralvo
