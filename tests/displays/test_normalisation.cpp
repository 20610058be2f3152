// Normalisation over a common period: the dialogue paths (the period kept,
// typed or declined), both methods with values worked out by hand, the
// per-class report lines, and the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"
#include "tests/common/scripted_console.hpp"
#include "tests/common/console_text.hpp"
#include "displays/normalisation.hpp"

namespace gralvo {
namespace {

namespace fs = std::filesystem;
using namespace gralvo::testing;

// Unit number the report file is opened on around each gralvoplt3 call; the report expectations
// below are what the routine wrote through it.
constexpr int kReport = 16;

// A class curve's shape: its first year and its values, one a year.
struct CurveShape {
  // Each value belongs to first_year plus its index, so {1900, {1, 2, 3}} covers 1900 to 1902.
  int first_year;
  std::vector<float> values;
};
// A class cloud's points: the year and value of each.
struct CloudPoints {
  // Read in pairs with values; add reads as many years as there are values.
  std::vector<float> years;
  std::vector<float> values;
};

// The planes and the class table of a few classes, with the report file open.
struct Classes {
  // gralvoplt3 rewrites curve and cloud values in place here, so curve() and cloud() read the
  // normalised result back from this object.
  std::unique_ptr<AgeClassPlanes> rdata = std::make_unique<AgeClassPlanes>();
  AgeClassTable table;
  // The directory is named after the running test, so several runs within one test reuse the same
  // path.
  fs::path report = testing::scratch_root() / ("normalisation_" + testing::running_test_name()) / "report.txt";

  void add(const CurveShape& curve, const CloudPoints& cloud) {
    // Classes are numbered from 1: the table's arrays take c - 1, while the plane accessors take
    // class and point numbers as they are.
    const int c = ++table.nclass;
    table.ncomp[c - 1] = static_cast<int>(curve.values.size());
    for (std::size_t j = 0; j < curve.values.size(); ++j) {
      // Curve years run one a year from first_year, so the shape {1902, {2, 2, 4, 4, 6, 6, 8}}
      // spans 1902 to 1908.
      rdata->curve_year(c, static_cast<int>(j) + 1) = static_cast<float>(curve.first_year + static_cast<int>(j));
      rdata->curve_value(c, static_cast<int>(j) + 1) = curve.values[j];
      // Every standard error is 0.5, so a test can check that normalisation leaves them unscaled.
      rdata->curve_se(c, static_cast<int>(j) + 1) = 0.5f;
    }
    // The point count comes from the values; the years must have at least as many entries.
    table.ndots[c - 1] = static_cast<int>(cloud.values.size());
    for (std::size_t m = 0; m < cloud.values.size(); ++m) {
      rdata->cloud_year(c, static_cast<int>(m) + 1) = cloud.years[m];
      rdata->cloud_value(c, static_cast<int>(m) + 1) = cloud.values[m];
    }
  }
  // Point numbers 1 to ncomp, read after normalise has run.
  std::vector<float> curve(int c) const {
    std::vector<float> v;
    for (int j = 1; j <= table.ncomp[c - 1]; ++j) v.push_back(rdata->curve_value(c, j));
    return v;
  }
  std::vector<float> cloud(int c) const {
    std::vector<float> v;
    for (int m = 1; m <= table.ndots[c - 1]; ++m) v.push_back(rdata->cloud_value(c, m));
    return v;
  }
  // Runs the normalisation on the typed input; returns its status.
  int normalise(ScriptedConsole& console, Release release = Release::gralvo25w) {
    // The report directory must exist before the unit can be opened on the file.
    fs::create_directories(report.parent_path());
    console.io.open(kReport, report.string(), OpenOptions{});
    // The status is kNormalised when anomalies were computed and kDeclined when the dialogue
    // returned without them.
    const int istat = gralvoplt3(console.io, release, *rdata, table);
    // report_text reads the file only after this close, once normalise has returned.
    console.io.close(kReport);
    return istat;
  }
  std::string report_text() const { return file_text(report); }
};

// Class 1: curve 1900-1905 (1..6), cloud at 1899, 1901, 1902, 1904, 1906.
// Class 2: curve 1902-1908 (2,2,4,4,6,6,8), cloud at 1902, 1903, 1903, 1905.
// Full span 1900-1908, common period 1902-1905.
Classes two_classes() {
  // The common period runs from the latest curve start to the earliest curve end, 1902 to 1905.
  // The full span runs from the earliest start to the latest end, 1900 to 1908.
  Classes run;
  run.add({1900, {1, 2, 3, 4, 5, 6}}, {{1899, 1901, 1902, 1904, 1906}, {10, 1, 3, 5, 20}});
  run.add({1902, {2, 2, 4, 4, 6, 6, 8}}, {{1902, 1903, 1903, 1905}, {1, 2, 4, 9}});
  return run;
}

// The same span lines go to the console and, after the heading, to the report.
std::string spans(const std::string& full, const std::string& common) {
  return "\n" + line("The full time span of the age classes is") + line("from " + full + ".") + "\n" +
         line("The common period for the age classes is") + line("from " + common + ".");
}
// Shown when the common period is empty, with its first year after its last, as with 1851 to 1850.
const std::string kGap = line("This is not an acceptable common period.") +
                         line("You must enter a common period that will") +
                         line("span this gap and have additional years") +
                         line("at both ends or return to the main program.");
const std::string kQuestion = line("Remember, the mean and the standard deviation") +
                              line("that are used to compute anomalies are computed") +
                              line("over the common period.") + "\n" +
                              line("Would you like to enter a different common period?") +
                              ask("Enter a lower case [y]es or [n]o  : ");
const std::string kMethod = "\n" + line("It is time to compute the age class anomalies.") +
                            line("You may choose ONE of two options.") + "\n" +
                            line("If you ONLY want the MEAN removed from") + line("each age class, enter [1].") + "\n" +
                            line("If you ALSO want the standard deviation") + line("scaled to one, enter  [2].") +
                            ask("Enter [1 or 2] :    ");
// The spacing before the number is fixed, so this text matches single-digit class numbers only.
std::string no_cloud(int c) {
  return "\n" + line("cloud    " + std::to_string(c) + " has no points in the common period.") +
         line("this cloud will not be plotted.");
}
// Written to the report before anything else, and the only thing written when there are no
// classes.
const std::string kHeading = " (Normalization ***************\n";

// Absolute tolerance between the float results and the hand-worked doubles.
void expect_values(const std::vector<float>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 2e-6) << "point " << i + 1;
}

TEST(Normalisation, CommonPeriodKeptMeanRemoved) {
  Classes run = two_classes();
  // Answers: n keeps the computed common period, and 1 picks mean removal only.
  ScriptedConsole console("n\n1\n");
  EXPECT_EQ(run.normalise(console), kNormalised);
  EXPECT_EQ(console.out(), spans("1900 to 1908", "1902 to 1905") + kQuestion + kMethod);
  EXPECT_EQ(run.report_text(), kHeading + spans("1900 to 1908", "1902 to 1905") +
                                   "  cp:  1902 1905\n"
                                   " Normalization by MEAN removal\n"
                                   " j1&2:     3    6\n"
                                   " index=    1 ysmu=  4.50000\n"
                                   " index=    1 ycmu=  5.00000\n"
                                   " j1&2:     1    4\n"
                                   " index=    2 ysmu=  3.00000\n"
                                   " index=    2 ycmu=  3.00000\n");
  // Curve 1: window 1902-1905 (3..6), mean 4.5; cloud 1: only 1904 lies
  // strictly inside. Curve 2: window 1902-1905 (2,2,4,4), mean 3; cloud 2:
  // the two points of 1903, mean 3.
  expect_values(run.curve(1), {-3.5, -2.5, -1.5, -0.5, 0.5, 1.5});
  // The cloud mean of 5 comes from the single point at 1904. It is taken from every cloud point,
  // including those outside the window, so 10 - 5 = 5 and 20 - 5 = 15.
  expect_values(run.cloud(1), {5, -4, -2, 0, 15});
  // Curve 2's window mean of 3 comes off all seven points, including 1906 to 1908, which lie
  // outside the period.
  expect_values(run.curve(2), {-1, -1, 1, 1, 3, 3, 5});
  // The points at 1902 and 1905 lie on the period's ends and are left out of cloud 2's mean, yet
  // every point is shifted by 3.
  expect_values(run.cloud(2), {-2, -1, 1, 6});
  EXPECT_EQ(run.rdata->curve_se(1, 1), 0.5f);  // the standard errors keep their scale
}

TEST(Normalisation, CommonPeriodKeptMeanAndDeviation) {
  Classes run = two_classes();
  // Method answers 0 and a letter are refused first.
  ScriptedConsole console("n\n0\n\nx\n2\n");
  EXPECT_EQ(run.normalise(console), kNormalised);
  EXPECT_EQ(console.out(), spans("1900 to 1908", "1902 to 1905") + kQuestion + kMethod + "\n" +
                               line("Invalid Entry, try again.") + "\n Hit RETURN to try again " + kMethod +
                               kMethod +
                               // cloud 1 has a single point in the period
                               "\n" + line("cloud    1 has too few points in the common period") +
                               line("for a standard deviation to be computed.") +
                               line("this cloud will not be plotted."));
  // Deviations from 4.5 square to 2.25, 0.25, 0.25 and 2.25, which sum to 5. The divisor is n - 1
  // = 3, giving 1.29099, the yssd in the report.
  const double sd1 = std::sqrt(5.0 / 3.0);  // of 3, 4, 5, 6
  // Each deviation from the mean 3 is 1; their squares sum to 4, and 4 over n - 1 = 3 gives
  // 1.15470.
  const double sd2 = std::sqrt(4.0 / 3.0);  // of 2, 2, 4, 4
  // The two 1903 points deviate by 1 from their mean 3; 2 over n - 1 = 1 gives 1.41421.
  const double sd_cloud2 = std::sqrt(2.0);  // of 2, 4
  expect_values(run.curve(1), {-3.5 / sd1, -2.5 / sd1, -1.5 / sd1, -0.5 / sd1, 0.5 / sd1, 1.5 / sd1});
  // Cloud 1's one point in the period still gives its mean of 5, which is removed; only the
  // scaling is skipped.
  expect_values(run.cloud(1), {5, -4, -2, 0, 15});
  expect_values(run.curve(2), {-1 / sd2, -1 / sd2, 1 / sd2, 1 / sd2, 3 / sd2, 3 / sd2, 5 / sd2});
  expect_values(run.cloud(2), {-2 / sd_cloud2, -1 / sd_cloud2, 1 / sd_cloud2, 6 / sd_cloud2});
  // The too-few-points message goes into the report between cloud 1's mean and class 2's lines,
  // just as it appears on the console.
  EXPECT_EQ(run.report_text(), kHeading + spans("1900 to 1908", "1902 to 1905") +
                                   "  cp:  1902 1905\n"
                                   " Normalization by MEAN removal AND scaled STD \n"
                                   " j1&2:     3    6\n"
                                   " index=    1 ysmu=  4.50000\n"
                                   " index=    1 yssd=  1.29099\n"
                                   " index=    1 ycmu=  5.00000\n" +
                                   "\n" + line("cloud    1 has too few points in the common period") +
                                   line("for a standard deviation to be computed.") +
                                   line("this cloud will not be plotted.") +
                                   " j1&2:     1    4\n"
                                   " index=    2 ysmu=  3.00000\n"
                                   " index=    2 yssd=  1.15470\n"
                                   " index=    2 ycmu=  3.00000\n"
                                   " index=    2 ycsd=  1.41421\n");
}

TEST(Normalisation, TypedPeriodWithRejectedYears) {
  Classes run = two_classes();
  // 1906 > 1905; 1901 < 1902 (only the last year again); 1899 < 1900;
  // 1904.5 > 1904; 1909 > 1908; then 1903 to 1904.
  ScriptedConsole console("y\n1906\n\n1899\n1901\n\n1904\n\n1904.5\n1904\n\n1903\n1909\n\n1903\n1904\n1\n");
  EXPECT_EQ(run.normalise(console), kNormalised);
  const std::string retry = "\n Hit RETURN to try again ";
  const std::string first = ask("New First Year? : ");
  const std::string last = ask("New Last Year?  : ");
  const std::string no_cloud1 = no_cloud(1);
  const std::string no_cloud2 = no_cloud(2);
  EXPECT_EQ(console.out(),
            spans("1900 to 1908", "1902 to 1905") + kQuestion + "\n" +
                line("Enter the first and last years of your common period.") +
                line("They must be within the full time span of the data") +
                line("and the last year must be greater than the first year.") + first +
                line("The first year must be \xB2" " 1905.") + retry + first + last +
                line("The last year must be \xB3" " 1902.") + retry + last +
                line("The first year must be \xB3" " 1900.") + retry + first + last +
                line("The first year must be \xB2" " the last year.") + retry + first + last +
                line("The last year must be \xB2" " 1908.") + retry + first + last + kMethod + no_cloud1 + no_cloud2);
  // 1903-1904: curve 1 points 4 and 5 (mean 4.5), curve 2 points 2 and 3
  // (mean 3); no cloud point lies strictly between 1903 and 1904.
  EXPECT_EQ(run.report_text(), kHeading + spans("1900 to 1908", "1902 to 1905") +
                                   "\n User Define common period \n"
                                   "  cp:  1903 1904\n"
                                   " Normalization by MEAN removal\n"
                                   " j1&2:     4    5\n"
                                   " index=    1 ysmu=  4.50000\n" +
                                   no_cloud1 + " j1&2:     2    3\n index=    2 ysmu=  3.00000\n" + no_cloud2);
  // Curve 2's result equals the kept-period run because both windows average to 3.
  expect_values(run.curve(2), {-1, -1, 1, 1, 3, 3, 5});
  // No cloud point lies strictly between 1903 and 1904, so cloud 2 keeps its values.
  expect_values(run.cloud(2), {1, 2, 4, 9});
}

// Curves 1800-1850 and 1851-1900 leave a gap.
Classes gap_classes() {
  // Curve 1 holds 51 yearly values, 1800 to 1850, and curve 2 holds 50, 1851 to 1900, so the
  // common period comes out as 1851 to 1850.
  Classes run;
  run.add({1800, std::vector<float>(51, 1.0f)}, {{1820}, {1}});
  run.add({1851, std::vector<float>(50, 2.0f)}, {{1870}, {2}});
  return run;
}

TEST(Normalisation, GapDeclinedAfterAnInvalidAnswer) {
  Classes run = gap_classes();
  // Y is refused because only lower case is accepted. The empty line answers the RETURN pause, and
  // n then declines.
  ScriptedConsole console("Y\n\nn\n");
  EXPECT_EQ(run.normalise(console), kDeclined);
  const std::string shown = spans("1800 to 1900", "1851 to 1850") + kGap + kQuestion;
  EXPECT_EQ(console.out(), shown + "\n" + line("Invalid entry try again.") + "\n Hit RETURN to continue " + shown);
  // The report gets the span lines once for each time they are shown, but none of the gap or
  // question text.
  EXPECT_EQ(run.report_text(), kHeading + spans("1800 to 1900", "1851 to 1850") + spans("1800 to 1900", "1851 to 1850"));
  // Declining leaves every value as it was.
  expect_values(run.curve(1), std::vector<double>(51, 1.0));
  expect_values(run.cloud(2), {2});

  // A period typed over the gap is accepted: 1840 is not above 1850, 1860
  // not below 1851. Every curve then has points in it.
  Classes typed = gap_classes();
  // Answers: enter a new period, 1840 to 1860, then choose method 1.
  ScriptedConsole console2("y\n1840\n1860\n1\n");
  EXPECT_EQ(typed.normalise(console2), kNormalised);
  // Curve 2's constant 2.0 minus its window mean of 2 gives zeros.
  expect_values(typed.curve(2), std::vector<double>(50, 0.0));
  expect_values(typed.cloud(1), {1});  // 1820 lies outside 1840-1860
}

TEST(Normalisation, TouchingCurvesShareOneYear) {
  // 1800-1850 and 1850-1900: the common period is the single year 1850.
  for (const int method : {1, 2}) {
    SCOPED_TRACE(method);
    Classes run;
    std::vector<float> rising;
    // 51 values, 0 to 50, so curve 1 ends at 1850 and curve 2 starts there; at 1850 they hold 50
    // and 0.
    for (int j = 0; j <= 50; ++j) rising.push_back(static_cast<float>(j));
    run.add({1800, rising}, {{1850}, {7}});
    run.add({1850, rising}, {{1850}, {8}});
    ScriptedConsole console("n\n" + std::to_string(method) + "\n");
    EXPECT_EQ(run.normalise(console), kNormalised);
    // A one-point window's mean is that point itself, so index 50 of curve 1 and index 0 of curve
    // 2 both become 0 under either method.
    expect_values({run.curve(1)[50], run.curve(2)[0]}, {0, 0});  // each 1850 value becomes 0
    // The cloud point at 1850 lies on the period's ends and is not counted, so cloud 1 keeps its
    // value.
    expect_values(run.cloud(1), {7});
    const std::string out = console.out();
    if (method == 1) {
      EXPECT_NE(out.find("cloud    2 has no points in the common period."), std::string::npos);
    } else {
      // With method 2, one point is too few for a deviation, and the output then mentions no cloud
      // at all.
      EXPECT_NE(out.find("spline    1 has too few points in the common period"), std::string::npos);
      EXPECT_EQ(out.find("cloud"), std::string::npos);
    }
  }
}

TEST(Normalisation, ClassWithoutCurveAndNoClasses) {
  // A class without a curve takes no part in the spans and is reported as
  // having no points; the run waits for RETURN.
  Classes run = two_classes();
  // Its one cloud point, at 1903, lies inside the common period, yet it stays as it was.
  run.add({1900, {}}, {{1903}, {4}});
  // The extra empty line answers the RETURN pause after the class 3 message.
  ScriptedConsole console("n\n1\n\n");
  EXPECT_EQ(run.normalise(console), kNormalised);
  EXPECT_NE(console.out().find("\n" + line("spline    3 has no points in the common period") +
                               line("and so the cloud cannot.") + line("this age class will not be plotted.") +
                               "\n" + ask("  Hit RETURN to continue : ")),
            std::string::npos);
  expect_values(run.cloud(3), {4});

  Classes none;
  ScriptedConsole quiet("");
  // With no classes, nothing is asked and the status is kDeclined.
  EXPECT_EQ(none.normalise(quiet), kDeclined);
  EXPECT_EQ(quiet.out(), "");
  EXPECT_EQ(none.report_text(), kHeading);
}

TEST(Normalisation, Stops) {
  // Each case prepares a run that must end the program; out is compared only with the end of the
  // console text.
  struct Case {
    const char* what;
    Release release;
    std::string input;
    std::function<void(Classes&)> setup;
    std::string out;
  };
  const auto one_class = [](Classes& run) { run.add({1890, std::vector<float>(61, 1.0f)}, {{1900}, {1}}); };
  // one_class's curve covers 1890 to 1950. With the half-year period, j1 is 12 and j2 is 11: the
  // first point after 1900.5 is 1901, point 12, and the last before it is 1900, point 11, which
  // leaves an empty window. The class count of 51 is set against a capacity of 50.
  const Case cases[] = {
      {"a cloud above the capacity", Release::gralvo25w, "\n",
       [](Classes& run) {
         run.add({1900, {1, 2}}, {{1900}, {1}});
         // Only the count is raised past kMaxPoints; no further points are stored.
         run.table.ndots[0] = kMaxPoints + 1;
       },
       "\n in gralvoplot3 num[   1] is > mxn: ********\n This should not happen. Call the nearest programmer.\n"
       "\n Hit RETURN to Terminate program : "},
      {"a curve above the capacity, earlier release", Release::gralvo24, "\n",
       [](Classes& run) {
         run.add({1900, {1, 2}}, {{1900}, {1}});
         run.table.ncomp[0] = kMaxPoints + 1;
       },
       "\n in gralvoplot3 nps[   1] is > mxn: ********\n"
       "This should not happen. Press RETURN to stop. Call the nearest programmer.\n"},
      {"more classes than the capacity", Release::gralvo25w, "x\n\n",
       [](Classes& run) { run.table.nclass = 51; },
       "\n In gralvoplot3 classnum is > mxnc:   51  50\n This should not happen. Call the nearest programmer.\n"
       "\n Hit RETURN to Terminate program : \n Hit RETURN to Terminate program : "},
      {"a typed period that ends in halves", Release::gralvo25w, "y\n1900.5\n1900.5\n1\n\n", one_class,
       "  Major error1 in gralvoplot3, bye\n" + line("icl,j1,j2:    1  12  11") + "\n Hit RETURN to terminate "},
      {"the same in the earlier release", Release::gralvo24, "y\n1900.5\n1900.5\n1\n\n", one_class,
       "error1 in gralvoplot3, bye\n" + line("icl,j1,j2:    1  12  11")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Classes run;
    c.setup(run);
    ScriptedConsole console(c.input);
    console.expect_stop([&] { run.normalise(console, c.release); });
    const std::string out = console.out();
    // Guards substr, which would throw if the expected tail were longer than the output.
    ASSERT_GE(out.size(), c.out.size());
    EXPECT_EQ(out.substr(out.size() - c.out.size()), c.out);
  }
}

TEST(Normalisation, EarlierReleaseWaits) {
  Classes run = gap_classes();
  // An invalid answer pauses with a fixed text; a rejected year says so
  // without a pause; a refused method shows the method lines again at once.
  ScriptedConsole console("N\n\ny\n1855\n1840\n1860\n3\n1\n");
  // The gap classes give a common period of 1851 to 1850, so the typed first year 1855, which is
  // above 1850, is refused.
  EXPECT_EQ(run.normalise(console, Release::gralvo24), kNormalised);
  const std::string shown = spans("1800 to 1900", "1851 to 1850") + kGap + kQuestion;
  // Both clouds, at 1820 and 1870, lie outside 1840 to 1860, hence the two no-points messages.
  EXPECT_EQ(console.out(), shown + "\n" + line("Invalid entry try again.") + "             Hit Retrun to Continue\n" +
                               shown + "\n" + line("Enter the first and last years of your common period.") +
                               line("They must be within the full time span of the data") +
                               line("and the last year must be greater than the first year.") +
                               ask("New First Year? : ") + line("The first year must be \xB2" " 1850.") +
                               line("Try again.") + ask("New First Year? : ") + ask("New Last Year?  : ") + kMethod +
                               "\n" + line("Invalid Entry, try again.") + kMethod + no_cloud(1) + no_cloud(2));
}

}  // namespace
}  // namespace gralvo
