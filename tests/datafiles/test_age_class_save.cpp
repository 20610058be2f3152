// The age-class save files: the SAVE Data Options dialogue, the six files of
// the dot-cloud display and the curves-with-standard-errors file, byte for
// byte, on a small hand-built set of classes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/console_text.hpp"
#include "tests/common/scripted_console.hpp"
#include "datafiles/age_class_save.hpp"
#include "tests/common/files.hpp"
#include "tests/common/index_lines.hpp"
#include "tests/common/scratch.hpp"

namespace gralvo {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedConsole;
using testing::fmt;
using testing::index_fillers;
using testing::index_line;
using testing::index_slot;
using testing::line;

// Two classes: ages 1-10 and 11-20. Class 2's points past its own counts hold
// what an earlier build left there; its curve years lie just below whole
// numbers (truncated in some files, rounded in others).
struct Fixture {
  AgeClassPlanes rdata;
  // Per-class counts and limits; its arrays (start, stop, ndots, ncomp, splstats) are indexed from
  // 0, while the rdata accessors take class numbers from 1.
  AgeClassTable table;

  Fixture() {
    table.nclass = 2;
    table.start[0] = 1, table.stop[0] = 10;
    table.start[1] = 11, table.stop[1] = 20;
    table.ndots[0] = 3, table.ndots[1] = 2;
    table.ncomp[0] = 3, table.ncomp[1] = 2;
    // maxdots and maxcomp set how many rows the column files get. At 3, the third row holds class
    // 2's missing point, printed as year 0 and value 0.000.
    table.maxdots = 3, table.maxcomp = 3;
    cloud(1, {{1901.0f, 0.5f}, {1902.0f, 1.25f}, {1903.0f, 2.0f}});
    // The third point (1777, 9.9) lies past ndots=2. The expected clouds file prints 0 and 0.000
    // in its place, so a save that read it would not match.
    cloud(2, {{1905.0f, 3.5f}, {1906.0f, -0.25f}, {1777.0f, 9.9f}});
    curve(1, {{1901.0f, 0.6f, 0.1f}, {1902.0f, 1.2f, 0.0f}, {1903.0f, 1.9f, 0.2f}});
    // 1904.9999 shows as 1904 in curves.txt and in the CLD index lines, but as 1905 in normcol.txt
    // and in the standard-error file.
    curve(2, {{1904.9999f, 3.0f, 0.05f}, {1905.9999f, 0.5f, 0.0f}, {1777.0f, 8.8f, 0.3f}});
    // Fields in order: bw, df, gcv, msr, MSE, EV, msw, nps. bw, df and nps print as rounded whole
    // numbers: 25.5 gives 26, 4.4 gives 4, 3.5 gives 4.
    table.splstats[0] = {25.5f, 4.4f, 0.123f, 0.456f, 0.0789f, 12.3456f, 1.5f, 3.5f};
    // Negative and half values: bw -2.5 prints as -3 and nps 2.5 as 3, so halves round away from
    // zero.
    table.splstats[1] = {-2.5f, 2.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 2.5f};
  }
  // Writes points 1, 2, ... of class c in order; any point not given keeps what the planes already
  // held.
  void cloud(int c, std::vector<std::pair<float, float>> points) {
    int i = 0;
    for (const auto& [year, value] : points) {
      ++i;
      rdata.cloud_year(c, i) = year;
      rdata.cloud_value(c, i) = value;
    }
  }
  struct CurvePoint {
    float year, value, se;
  };
  void curve(int c, std::vector<CurvePoint> points) {
    int i = 0;
    for (const CurvePoint& p : points) {
      ++i;
      rdata.curve_year(c, i) = p.year;
      rdata.curve_value(c, i) = p.value;
      rdata.curve_se(c, i) = p.se;
    }
  }
};

// A row of a column file: a year and a value per class.
std::string row(std::vector<std::pair<int, double>> groups) {
  // Example: row({{1901, 0.5}, {1905, 3.5}}) gives " 1901   0.500   1905   3.500\n", with one
  // leading blank and three blanks between classes.
  std::string s = " ";
  for (std::size_t k = 0; k < groups.size(); ++k) {
    if (k > 0) s += "   ";
    s += fmt("%4d %7.3f", groups[k].first, groups[k].second);
  }
  return s + "\n";
}

// Header of the two fixture classes. Each class's limits print as "%4d-%4d" after a blank, so 1
// and 10 give "   1-  10".
const std::string kHeader = " YEAR   1-  10  YEAR  11-  20  YEAR\n";

std::string save_menu(bool normalized, bool rule = true) {
  // The rule line comes first unless rule is false, which the earlier release expects after some
  // answers.
  std::string s = rule ? "\n" + line("____________________________________________") : "";
  s += "\n" + line("************* SAVE Data Options ************") +
       line("Age Class Clouds                 - Column [1]") +
       line("Compressed Splines               - Column [2]") +
       line("Compressed Splines               - Index  [3]") +
       line("Compressed Splines Statistics    - Table  [4]");
  // Options 5 and 6 appear only when gralvowrt2's last argument says the splines are normalised.
  if (normalized) {
    s += line("Normalized Splines               - Column [5]") + line("Normalized Splines               - Index  [6]");
  }
  return s + line("RETURN to main menue                      [7]") +
         line("*********************************************") + "\n" + std::string(13, ' ') +
         "Enter Selection : ";
}

// In the later release this follows every save and every wrong answer; the earlier release shows
// none.
const std::string kContinue = "\n" + std::string(13, ' ') + "Hit RETURN to continue : ";

// A line's ten slots: `fillers_before` empty ones, the values with count 1,
// empty ones to the end.
std::string slots(int fillers_before, std::vector<int> values) {
  // Example: 1901 is the second year of its decade, so slots(1, {600, 1200, 1900}) gives one empty
  // slot, three values and six empty slots, ten in all.
  std::string s = index_fillers(fillers_before);
  for (int v : values) s += index_slot(v, 1);
  return s + index_fillers(10 - fillers_before - static_cast<int>(values.size()));
}

TEST(AgeClassSave, SixSavesByteForByte) {
  Fixture f;
  const char* names[] = {"clouds.txt", "curves.txt", "index.txt", "stats.txt", "normcol.txt", "normindex.txt"};
  std::string script;
  // Each save reads its selection, a file name and an empty line for the continue prompt; 7 then
  // returns.
  for (int k = 0; k < 6; ++k) script += std::to_string(k + 1) + "\n" + testing::test_scratch_file(names[k]).string() + "\n\n";
  script += "7\n";
  ScriptedConsole console(script);
  // Passing true for normalised makes all six saves available, so every selection in the script is
  // accepted.
  gralvowrt2(console.io, Release::gralvo25w, f.rdata, f.table, true);

  EXPECT_EQ(testing::file_text(testing::test_scratch_file("clouds.txt")), " Raw Age Class Clouds  ------\n" + kHeader +
                                              row({{1901, 0.5}, {1905, 3.5}}) + row({{1902, 1.25}, {1906, -0.25}}) +
                                              row({{1903, 2.0}, {0, 0.0}}));
  EXPECT_EQ(testing::file_text(testing::test_scratch_file("curves.txt")),
            kHeader + row({{1901, 0.6}, {1904, 3.0}}) + row({{1902, 1.2}, {1905, 0.5}}) + row({{1903, 1.9}, {0, 0.0}}));
  // Index values are the curve values times 1000 (0.6 gives 600). Class 2 begins after four empty
  // slots because its first year truncates to 1904.
  EXPECT_EQ(testing::file_text(testing::test_scratch_file("index.txt")), " Compressed Age Class Splines ------\n" +
                                             index_line("CLD  1", 1901, slots(1, {600, 1200, 1900})) +
                                             index_line("CLD  2", 1904, slots(4, {3000, 500})));
  // One block per class; the start and stop fields run together with no blank between them.
  EXPECT_EQ(testing::file_text(testing::test_scratch_file("stats.txt")),
            "\n Age class    1 Start=    1Stop=   10\n"
            "    bw      df      gcv     msr     MSE     EV      msw     nps\n"
            "       26       4   0.123   0.456   0.079  12.346   1.500       4\n"
            "\n Age class    2 Start=   11Stop=   20\n"
            "    bw      df      gcv     msr     MSE     EV      msw     nps\n"
            "       -3       3   1.000   2.000   3.000   4.000   5.000       3\n");
  // Years in this column file are rounded, so class 2 starts at 1905 here, unlike curves.txt
  // above.
  EXPECT_EQ(testing::file_text(testing::test_scratch_file("normcol.txt")), " Normailzed Age Class Splines ------\n" + kHeader +
                                               row({{1901, 0.6}, {1905, 3.0}}) + row({{1902, 1.2}, {1906, 0.5}}) +
                                               row({{1903, 1.9}, {0, 0.0}}));
  EXPECT_EQ(testing::file_text(testing::test_scratch_file("normindex.txt")), " Normailzed Age Class Splines ------\n" +
                                                 index_line("NOR  1", 1901, slots(1, {600, 1200, 1900})) +
                                                 index_line("NOR  2", 1904, slots(4, {3000, 500})));
  // The index save copies each curve into the fit work plane.
  EXPECT_EQ(f.rdata.fit_y(1), 3.0f);

  const std::string ask = "Enter file name for OPEN on UNIT 18: ";
  // Only the compressed index save echoes a line per class to the console, giving name, first
  // year, point count, first value and 18. The normalised column save prints no blank line before
  // its notice.
  const std::string expected =
      save_menu(true) + ask + "\n" + line("Raw Age Class Clouds saved to file.") + kContinue + save_menu(true) + ask +
      "\n" +
      line("Compressed Age Class Splines <COL. FORMAT> saved to file.") + kContinue + save_menu(true) + ask +
      " CLD  1  1901     3 0.600  18\n CLD  2  1904     2 3.000  18\n" + "\n" +
      line("Compressed Age Class Splines <INDX FORMAT> saved to file.") + kContinue + save_menu(true) + ask + "\n" +
      line("Spline Statistics saved to file.") + kContinue + save_menu(true) + ask +
      line("Normailzed Age Class Splines <COL.FORMAT> saved to file.") + kContinue + save_menu(true) + ask + "\n" +
      line("Normailzed Age Class Splines <INDEX FORMAT> saved to file.") + kContinue + save_menu(true);
  EXPECT_EQ(console.out(), expected);
}

TEST(AgeClassSave, MenuAnswersBeforeNormalisation) {
  Fixture f;
  // An empty selection reads 0; 5 and 6 give the notice; r returns.
  ScriptedConsole console("\n\n5\nx\n6\nr\n");
  // Script: the empty answer fails and the continue prompt takes the next empty line. 5 shows the
  // notice and x brings the menu back; 6 shows it again and r returns.
  gralvowrt2(console.io, Release::gralvo25w, f.rdata, f.table, false);
  const std::string notice = "\n" + line("Before you may select this option you must first") +
                             line("Normalize your cloud spline fits.  ") + "\n" +
                             line("Enter [R] to RETURN to the main menue.") + line("Hit any other key to save data.");
  EXPECT_EQ(console.out(), save_menu(false) + "\n" + line("You must enter a [1]-[4] or [7 to RETURN to Main Menu] ") +
                               kContinue + save_menu(false) + notice + save_menu(false) + notice);

  // Once normalised the message names [1]-[6]; a letter ends the run.
  ScriptedConsole normalised("8\n\nx\n");
  normalised.expect_stop([&] { gralvowrt2(normalised.io, Release::gralvo25w, f.rdata, f.table, true); });
  EXPECT_EQ(normalised.out(), save_menu(true) + "\n" +
                                  line("You must enter a [1]-[6] or [7 to RETURN to Main Menu] ") + kContinue +
                                  save_menu(true));
}

TEST(AgeClassSave, EarlierReleaseUnitAndMenu) {
  Fixture f;
  const std::string clouds = testing::test_scratch_file("clouds24.txt").string();
  const std::string stats = testing::test_scratch_file("stats24.txt").string();
  ScriptedConsole console("1\n" + clouds + "\n9\n4\n" + stats + "\n3\n" + testing::test_scratch_file("index24.txt").string() + "\n7\n");
  gralvowrt2(console.io, Release::gralvo24, f.rdata, f.table, true);
  // The earlier release opens on unit 37, not 18, and shows no continue prompt after a save or a
  // wrong answer.
  const std::string ask = "Enter file name for OPEN on UNIT 37: ";
  // After the clouds save, the wrong answer and the index save, the menu comes back without its
  // rule; after the statistics save it has one.
  EXPECT_EQ(console.out(),
            save_menu(true) + ask + "\n" + line("Raw Age Class Clouds saved to file.") + save_menu(true, false) + "\n" +
                line("You must enter a [1]-[6] or [7 to RETURN to Main Menu] ") + save_menu(true, false) + ask + "\n" +
                line("Spline Statistics saved to file.") + save_menu(true) + ask + "\n" +
                line("Compressed Age Class Splines <INDX FORMAT> saved to file.") + save_menu(true, false));
  // The first 30 characters cover exactly the title line of the clouds file.
  EXPECT_EQ(testing::file_text(clouds).substr(0, 30), " Raw Age Class Clouds  ------\n");
}

// The curves-with-standard-errors file.
std::string se_row(const std::vector<std::tuple<int, double, double>>& groups, std::size_t from, std::size_t to,
                   bool lead) {
  // Classes are two blanks apart, each "%4d %6.3f %6.3f". With lead false the line starts without
  // the blank, as a continuation line does.
  std::string s = lead ? " " : "";
  for (std::size_t k = from; k < to; ++k) {
    if (k > from) s += "  ";
    s += fmt("%4d %6.3f %6.3f", std::get<0>(groups[k]), std::get<1>(groups[k]), std::get<2>(groups[k]));
  }
  return s + "\n";
}

std::string se_header(const AgeClassTable& t) {
  std::string s = " ";
  // Example: class 1 of 1-10 gives "YR   1-  10 STD.ER  ", and the header ends with a lone YR.
  for (int c = 1; c <= t.nclass; ++c) s += fmt("YR%4d-%4d STD.ER  ", t.start[c - 1], t.stop[c - 1]);
  return s + "YR\n";
}

// The script holds only the file name; the console must show nothing but the unit 17 prompt.
std::string save_curves(const Fixture& f, const std::string& name) {
  ScriptedConsole console(testing::test_scratch_file(name).string() + "\n");
  gralvowrt3(console.io, f.rdata, f.table);
  EXPECT_EQ(console.out(), "Enter file name for OPEN on UNIT 17: ");
  return testing::file_text(testing::test_scratch_file(name));
}

TEST(AgeClassSave, CurvesWithStandardErrors) {
  const std::string title = " Raw Age Class Clouds and Splines ------\n";
  Fixture f;
  EXPECT_EQ(save_curves(f, "se.txt"),
            title + se_header(f.table) +
                se_row({{1901, 0.6, 0.1}, {1905, 3.0, 0.05}}, 0, 2, true) +
                se_row({{1902, 1.2, 0.0}, {1906, 0.5, 0.0}}, 0, 2, true) +
                se_row({{1903, 1.9, 0.2}, {0, 0.0, 0.0}}, 0, 2, true));

  // With maxcomp 0 no row is written, even though ncomp still holds 3 and 2: the row count follows
  // maxcomp.
  f.table.maxcomp = 0;
  EXPECT_EQ(save_curves(f, "se0.txt"), title + se_header(f.table));

  // 30 classes: each row goes on in a second line from class 26; 25 classes
  // fit in one line.
  for (const int classes : {25, 30}) {
    SCOPED_TRACE(classes);
    Fixture many;
    many.table.nclass = classes;
    many.table.maxcomp = 1;
    std::vector<std::tuple<int, double, double>> groups;
    for (int c = 1; c <= classes; ++c) {
      // Class c covers ages 10c-9 to 10c and has one point at year 1900+c, value 0.25c, standard
      // error 0.125. For c=3 that gives 21-30, 1903, 0.750.
      many.table.start[c - 1] = 10 * c - 9;
      many.table.stop[c - 1] = 10 * c;
      many.table.ncomp[c - 1] = 1;
      many.rdata.curve_year(c, 1) = 1900.0f + static_cast<float>(c);
      many.rdata.curve_value(c, 1) = 0.25f * static_cast<float>(c);
      many.rdata.curve_se(c, 1) = 0.125f;
      groups.emplace_back(1900 + c, 0.25 * c, 0.125);
    }
    // The first line holds classes 1 to 25 with the leading blank. With 30 classes, classes 26 to
    // 30 follow on a second line without it.
    std::string rows = se_row(groups, 0, std::min<std::size_t>(25, groups.size()), true);
    if (classes > 25) rows += se_row(groups, 25, groups.size(), false);
    EXPECT_EQ(save_curves(many, "se_many.txt"), title + se_header(many.table) + rows);
  }
}

}  // namespace
}  // namespace gralvo
