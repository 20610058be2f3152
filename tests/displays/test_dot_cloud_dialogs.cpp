// The class and spline dialogs of the dot-cloud display and its cloud build,
// driven through whole visits on a scripted console: every warning of the
// automatic, manual and random modes, the change menu, the earlier release's
// differences, the small-class dialogue and the report lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dot_cloud_fixture.hpp"
#include "records/internal_record.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;

class DotCloudDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GRALVO_SCREEN_DEVICE", "null", 1);
    dir_ = display_scratch(std::string("dot_cloud_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  fs::path dir_;
};

// The extremes block of the report, its z values as the build left them.
std::string extremes(const std::string& x_and_y, const PlotStyle& style, int maxdots, int maxcomp) {
  static const Layout kZ("(2f7.3)");
  static const Layout kCount("(i12)");
  return "\n Xhigh  Xlow   Yhigh  Ylow   Zhigh  Zlow\n " + x_and_y + format_record(kZ, {style.z_max, style.z_min}) +
         "\n Max Number of age clase cloud values = " + format_record(kCount, {maxdots}) +
         "\n Max Number of age clase compressed cloud values = " + format_record(kCount, {maxcomp}) + "\n";
}

std::string label(const std::string& text) { return text + blanks(256 - static_cast<int>(text.size())); }

TEST_F(DotCloudDialogs, AutomaticModeWithEveryWarning) {
  const std::string input =
      "x\n\n"                        // not a mode: warning, heading again
      "a\n5\n1\n\n"                  // stop below start
      "1\n5\n0\n\n5\n11\n\n-10\n\n"  // increment 0, terminal 11 (> 10), terminal -10: negative count
      "1\n5\n5\n10\nt\n"             // two classes 1-5 and 6-10
      "x\n\na\n10\nt\n"              // not a spline mode, then one parameter for both
      "\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);

  const std::string start = "\n" + ask("Enter the start age in the range [   1,  20]: ");
  auto stop = [](const std::string& from) { return ask("Enter the stop age in the range  [" + from + ",  20]: "); };
  const std::string increment = "\n" + ask("Enter the age increment                     : ");
  const std::string terminal = "\n" + ask("Enter the terminal age limit. (must be <   10) : ");
  const std::vector<ClassRow> rows = {{1, 5, 10}, {6, 10, 10}};
  const std::string expected =
      explanation(Release::gralvo25w) + "\n\n" + line("* WARNING *") + line("You must enter an r or a or m") + kWait +
      explanation(Release::gralvo25w) + start + stop("   5") + "\n" + line("* WARNING * ") +
      line("STOP age may not be less then the START age.") + "\n" +
      ask("Hit RETURN to re-enter stop and start ages : ") + start + stop("   1") + increment + "\n" +
      line("You must enter a value between 1 and   10") + kWait + increment + terminal + "\n" +
      line("You must enter a value between    5 and   10") + kWait + terminal + "\n" + line("* WARNING *") +
      line("Classnum is negative.") + kWait + start + stop("   1") + increment + terminal + "\n" +
      line("Confirm Age Class Definitions :") + "\n\n" + line("Number of age classes =    2") + "\n" +
      line("Initial start age     =    1") + line("Final end age         =   10") +
      line("Increment             =    5") + "\n" + ask("Is this ok? [t]rue or [f]alse : ") + kSplineIntro + "\n" +
      line("* WARNING *") + line("You must enter an a or m") + kWaitIndented + common_spline(rows) + kControl +
      kPlot + appearance_menu(true, false);
  EXPECT_EQ(text.out, expected);

  const AgeClassTable& table = visit.display->table();
  ASSERT_EQ(table.nclass, 2);
  EXPECT_EQ(table.size[0], 5);
  EXPECT_EQ(table.size[1], 5);
  EXPECT_EQ(table.ndots[0], 13);
  EXPECT_EQ(table.ndots[1], 15);
  EXPECT_EQ(table.ncomp[0], 12);  // yearly curve 1896-1907
  EXPECT_EQ(table.ncomp[1], 12);  // 1901-1912
  EXPECT_EQ(table.label[0], label("  10 fixed years cutoff"));
  EXPECT_EQ(visit.planes->class_bw(2), 10.0f);
  EXPECT_EQ(visit.planes->curve_year(2, 1), 1901.0f);
  EXPECT_EQ(visit.planes->curve_year(2, 12), 1912.0f);

  const PlotStyle& style = visit.display->style();
  EXPECT_EQ(text.report, report_heading(Release::gralvo25w) + report_heading(Release::gralvo25w) +
                             report_table("Automated", rows) +
                             extremes("1912.  1896.    2.000  0.400", style, 15, 12));
  // Decades around 1896-1912, the values rounded with half a unit on top;
  // the curves lie within the clouds here.
  EXPECT_EQ(style.x_min, 1890.0f);
  EXPECT_EQ(style.x_max, 1920.0f);
  EXPECT_EQ(style.y_min, 0.0f);
  EXPECT_EQ(style.y_max, 2.5f);
  EXPECT_EQ(style.x_major, 10.0f);
  EXPECT_EQ(style.y_major, 1.0f);
  EXPECT_EQ(style.y_minor, 10);
  EXPECT_EQ(style.z_major, 0.0f);
  EXPECT_EQ(style.line_colour[15], 1);  // the defaults of the dot clouds
}

TEST_F(DotCloudDialogs, EarlierReleaseAutomaticMode) {
  // A rejected table shows the explanation again without a report heading; no
  // confirmation heading, no hand-over lines and no pause before the plot;
  // the z ticks follow the y ticks.
  const std::string input = "a\n1\n5\n5\n10\nf\na\n1\n5\n5\n10\nt\na\n10\nt\n-1\n";
  CloudVisit visit(Release::gralvo24);
  const VisitText text = visit.run(input, dir_);

  const std::string automatic = "\n" + ask("Enter the start age in the range [   1,  20]: ") +
                                ask("Enter the stop age in the range  [   1,  20]: ") + "\n" +
                                ask("Enter the age increment                     : ") + "\n" +
                                ask("Enter the terminal age limit. (must be <   10) : ") + "\n\n" +
                                line("Number of age classes =    2") + "\n" + line("Initial start age     =    1") +
                                line("Final end age         =   10") + line("Increment             =    5") + "\n" +
                                ask("Is this ok? [t]rue or [f]alse : ");
  const std::vector<ClassRow> rows = {{1, 5, 10}, {6, 10, 10}};
  EXPECT_EQ(text.out, explanation(Release::gralvo24) + automatic + explanation(Release::gralvo24) + automatic +
                          common_spline(rows) + appearance_menu(true, false));
  const PlotStyle& style = visit.display->style();
  EXPECT_EQ(text.report, report_heading(Release::gralvo24) + report_table("Automated", rows) +
                             extremes("1912.  1896.    2.000  0.400", style, 15, 12));
  EXPECT_EQ(style.z_major, style.y_major);
  EXPECT_EQ(style.z_minor, style.y_minor);
  EXPECT_EQ(style.bg_red, 254);
}

TEST_F(DotCloudDialogs, ManualModeWithEveryWarning) {
  const std::string input =
      "m\n51\n\n1\n"        // 51 classes: warning, then one
      "0\n\n"               // start below the smallest age
      "25\n20\n\n"          // start beyond the largest age: no stop fits, the start is asked again
      "1\n30\n\n8\n"        // stop beyond the largest age
      "f\n"                 // rejected: the mode question again
      "m\n1\n1\n8\nt\n"
      "m\n-10\nt\n"         // one parameter per class: 10% of 15 years
      "\n"                  // the minimum-bandwidth notice
      "\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);

  const std::string start = manual_start(1), stop = manual_stop(1);
  const std::string stop_warning = "\n" + line("* WARNING *") + line("The stop age must be >= the starting age ") +
                                   line("and <=  20.") + kWait;
  const std::vector<ClassRow> rows = {{1, 8, -10}};
  const std::string first_try =
      kManualIntro + kManualCount + "\n" + line("* WARNING *") + line("Classnum is greater than   50") + kWait +
      kManualCount + "\n" + start + "\n" + line("* WARNING *") + line("The starting age must be >=    1") + kWait +
      start + stop + stop_warning + start + stop + stop_warning + stop + "\n" +
      line("Confirm Age Class Definitions :") + "\n" + line("  #    start   stop   size") +
      line("   1      1 to    8      8") + "\n" + ask("Is this ok? [t]rue or [f]alse : ");
  const std::string expected =
      explanation(Release::gralvo25w) + first_try + explanation(Release::gralvo25w) + manual_classes(rows) +
      kSplineIntro + kSplineMenu + ask("Enter spline parameter for age class   1     1-   8 : ") +
      selections(rows) + "\n" + line("The bandwidth must be > 2,") + line("It will be set = 2.") + "\n" +
      line("Hit return to CONTINUE") + "\n" + kControl + kPlot + appearance_menu(false, false);
  EXPECT_EQ(text.out, expected);

  // 10% of the 15 years 1896-1910 is 1.5: the label keeps it, the fit uses 2.
  const AgeClassTable& table = visit.display->table();
  EXPECT_EQ(table.label[0], label("   2 %n years cutoff"));
  EXPECT_EQ(visit.planes->year_span(1), 15.0f);
  EXPECT_EQ(visit.planes->class_bw(1), 2.0f);
  EXPECT_EQ(table.ndots[0], 22);
  EXPECT_EQ(text.report, report_heading(Release::gralvo25w) + kManualReportLine + report_heading(Release::gralvo25w) +
                             kManualReportLine + report_table("Manual", rows) +
                             extremes("1910.  1896.    2.000  0.450", visit.display->style(), 22, 15));
}

TEST_F(DotCloudDialogs, EarlierReleaseManualMode) {
  // A rejected table asks the count again in manual mode; the bandwidth notice
  // does not wait.
  const std::string input = "m\n1\n1\n8\nf\n1\n1\n8\nt\na\n-10\nt\n-1\n";
  CloudVisit visit(Release::gralvo24);
  const VisitText text = visit.run(input, dir_);
  const std::vector<ClassRow> rows = {{1, 8, -10}};
  EXPECT_EQ(text.out, explanation(Release::gralvo24) + manual_classes(rows, true) + manual_classes(rows, true) +
                          common_spline(rows) + "\n" + line("The bandwidth must be > 2,") +
                          line("It will be set = 2.") + appearance_menu(false, false));
  EXPECT_EQ(text.report, report_heading(Release::gralvo24) + kManualReportLine + kManualReportLine +
                             report_table("Manual", rows) +
                             extremes("1910.  1896.    2.000  0.450", visit.display->style(), 22, 15));
}

TEST_F(DotCloudDialogs, RandomModeAsksAgainWhenTheRangeCannotHoldTheClasses) {
  const std::string input =
      "r\n30\n3\n10\n7\n"  // 30 classes need 29 inner boundaries among the 7 ages 3-9
      "51\n3\n0\n3\n25\n10\n7\n"
      "a\n10\nt\n\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);

  // The same draw on a generator of its own: its boundaries and pass line.
  ScriptedConsole reference;
  RandomStream random;
  std::int32_t boundaries[56] = {};
  ASSERT_TRUE(random.parti(reference.io, Release::gralvo25w, 51, 3, 3, 10, 7, boundaries));
  std::vector<ClassRow> rows;
  for (int k = 0; k < 3; ++k) rows.push_back({boundaries[k], boundaries[k + 1], 10});
  EXPECT_EQ(rows.front().start, 3);
  EXPECT_EQ(rows.back().stop, 10);

  const std::string count = "\n\n" + line("Enter number of random age classes to create.") +
                            ask("Value cannot exceed [50]   : ");
  const std::string first = "\n" + line("Enter minimum start age. Must be in the range of") + ask("[   1,  20] : ");
  const std::string last = "\n" + line("Enter maximum stop age.  Must be in the range of") + ask("[   4,  20] : ");
  const std::string seed = "\n" + ask("Enter seed for random number generator [any integer] : ");
  const std::string expected =
      explanation(Release::gralvo25w) + count + first + last + seed + "\n" +
      line("WARNING. 30 random age classes cannot be drawn") +
      line("between the ages    3 and   10; that range holds") +
      line("at most    8 classes. Enter the values again.") + count + "\n" +
      line("WARNING. Number of age classes requested exceeds") + line("maximum allowed [50]") + count + first +
      "\n" + line("WARNING. Minimum start age must be greater than [ 1]") + line("and less than [20]") + first +
      last + "\n" + line("WARNING. Maximum age must be less than [20]") + line("and greater than [ 4]") + last +
      seed + reference.out() + common_spline(rows) + kControl + kPlot + appearance_menu(true, false);
  EXPECT_EQ(text.out, expected);

  const AgeClassTable& table = visit.display->table();
  ASSERT_EQ(table.nclass, 3);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(table.start[c - 1], rows[c - 1].start);
    EXPECT_EQ(table.stop[c - 1], rows[c - 1].stop);
  }
  EXPECT_EQ(text.report.substr(0, text.report.find("\n Xhigh")),
            report_heading(Release::gralvo25w) + report_table("Random", rows));
}

TEST_F(DotCloudDialogs, ChangeMenuOfTheConfirmation) {
  // 2: the spline options again; 1: the class definition again (heading);
  // an empty answer goes on as if confirmed.
  const std::string input = manual_script({{1, 5, 0}}) + "a\n10\nf\n2\na\n12\nf\n1\n" +
                            manual_script({{6, 10, 0}}) + "a\n0\nf\n\n\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);
  const std::string change =
      "\n" + line("Change Age Class Determinations [1]") + ask("Change Spline Options           [2] :");
  const std::string expected = explanation(Release::gralvo25w) + manual_classes({{1, 5, 0}}) +
                               common_spline({{1, 5, 10}}) + change + common_spline({{1, 5, 12}}) + change +
                               explanation(Release::gralvo25w) + manual_classes({{6, 10, 0}}) +
                               common_spline({{6, 10, 0}}) + change + kControl + kPlot +
                               appearance_menu(false, false);
  EXPECT_EQ(text.out, expected);
  // A minimum-GCV fit names the bandwidth it found.
  const std::string gcv = visit.display->table().label[0];
  EXPECT_EQ(gcv.substr(4, 26), " minimum-gcv years cutoff ");
  EXPECT_EQ(std::atoi(gcv.substr(0, 4).c_str()), static_cast<int>(std::lround(visit.planes->class_bw(1))));
  EXPECT_EQ(text.report.substr(0, text.report.find("\n Xhigh")),
            report_heading(Release::gralvo25w) + kManualReportLine + report_heading(Release::gralvo25w) +
                kManualReportLine + report_table("Manual", {{6, 10, 0}}));
}

// --- the cloud build -----------------------------------------------------------

std::string small_class_dialogue(int c, int start, int stop, int size) {
  return "\n" + line("******************* WARNING ********************") +
         line("You have defined an age class that is less then 3") + "\n" +
         line("Classnum StartAge  StopAge   Size") + blanks(15) + four(c).substr(1) + blanks(7) +
         four(start).substr(1) + blanks(5) + four(stop).substr(1) + blanks(7) + four(size).substr(1) + "\n" + "\n" +
         line("What to do?") + "\n" + line("Continue plotting all age classes") +
         line("with 3 or more data points        [1]") + ask("Redefine Dot Cloud parameters     [2] : ");
}

TEST_F(DotCloudDialogs, ClassOutsideEverySeriesKeepsNoClass) {
  // Ages 13-14 belong to no series: 0 points; keeping the classes before it
  // leaves none, so nothing is fitted or drawn and the extremes keep their
  // start values (asterisks where they do not fit).
  const std::string input = manual_script({{13, 14, 0}}) + "a\n10\nt\n1\n\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);
  EXPECT_EQ(text.out, explanation(Release::gralvo25w) + manual_classes({{13, 14, 0}}) +
                          common_spline({{13, 14, 10}}) + small_class_dialogue(1, 13, 14, 0) + kControl + kPlot +
                          appearance_menu(false, false));
  EXPECT_EQ(visit.display->table().nclass, 0);
  EXPECT_EQ(text.report, report_heading(Release::gralvo25w) + kManualReportLine +
                             report_table("Manual", {{13, 14, 10}}) +
                             "\n Xhigh  Xlow   Yhigh  Ylow   Zhigh  Zlow\n"
                             " *****  3000.  ****************************\n"
                             " Max Number of age clase cloud values =        -3000\n"
                             " Max Number of age clase compressed cloud values =        -3000\n");
}

TEST_F(DotCloudDialogs, SmallClassIsCutOrRedefined) {
  // Class 2 (ages 11-12) has the two rings of A3. A wrong answer shows the
  // dialogue again; 1 keeps class 1 alone.
  {
    const std::vector<ClassRow> rows = {{1, 8, 10}, {11, 12, 10}};
    const std::string input = manual_script(rows) + "a\n10\nt\nx\n1\n\n-1\n";
    CloudVisit visit(Release::gralvo25w);
    const VisitText text = visit.run(input, dir_);
    EXPECT_EQ(text.out, explanation(Release::gralvo25w) + manual_classes(rows) + common_spline(rows) +
                            small_class_dialogue(2, 11, 12, 2) + "\n" + line("You must enter a 1 or 2") + "\n" +
                            small_class_dialogue(2, 11, 12, 2) + kControl + kPlot + appearance_menu(false, false));
    EXPECT_EQ(visit.display->table().nclass, 1);
    // Only the kept class is fitted, but the points of the dropped class
    // were placed before the check: A3's 0.36 at age 12 is the lowest value.
    EXPECT_EQ(text.report.substr(text.report.find("\n Xhigh")),
              extremes("1910.  1896.    2.000  0.360", visit.display->style(), 22, 15));
  }
  // 2 sends the user back to the class definition; the earlier release shows
  // the explanation without a new report heading.
  {
    const std::vector<ClassRow> rows = {{11, 12, 10}};
    const std::string input = manual_script(rows) + "a\n10\nt\n2\n" + manual_script({{1, 8, 10}}) + "a\n10\nt\n-1\n";
    CloudVisit visit(Release::gralvo24);
    const VisitText text = visit.run(input, dir_);
    EXPECT_EQ(text.out, explanation(Release::gralvo24) + manual_classes(rows, true) + common_spline(rows) +
                            small_class_dialogue(1, 11, 12, 2) + explanation(Release::gralvo24) +
                            manual_classes({{1, 8, 10}}, true) + common_spline({{1, 8, 10}}) +
                            appearance_menu(false, false));
    EXPECT_EQ(text.report.substr(0, text.report.find("\n Xhigh")),
              report_heading(Release::gralvo24) + kManualReportLine + report_table("Manual", rows) +
                  kManualReportLine + report_table("Manual", {{1, 8, 10}}));
  }
}

TEST_F(DotCloudDialogs, CloudsSpanningTooManyYearsSendTheUserBackToTheDefinition) {
  // A1 moved to the year 2000000: classes with its rings and A3's span more
  // than the planes hold.
  const std::vector<ClassRow> rows = {{1, 5, 10}};
  const std::string input = manual_script(rows) + "a\n10\nt\nx\n\n" + manual_script({{15, 20, 10}}) +
                            "a\n10\nt\n\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  visit.data.store.record(1).first_year = 2000000;
  const VisitText text = visit.run(input, dir_);
  EXPECT_EQ(text.out, explanation(Release::gralvo25w) + manual_classes(rows) + common_spline(rows) + "\n" +
                          line("******* MAJOR ERROR *******") + line("You have defined an age class that spans too") +
                          line("many years: 1998109 . The solution") +
                          line("to this is to perform your analysis with a ") +
                          line("smaller age class definition so as not to") + line("include so many dots") +
                          kWaitIndented + kWaitIndented + explanation(Release::gralvo25w) +
                          manual_classes({{15, 20, 10}}) + common_spline({{15, 20, 10}}) + kControl + kPlot +
                          appearance_menu(false, false));
  EXPECT_EQ(count_of(text.report, "Dot-Cloud Construction"), 2u);
  EXPECT_EQ(visit.display->table().ndots[0], 6);
}

TEST_F(DotCloudDialogs, SeventeenClassesDrawTheWideLegendAndTheThreeDimensionalView) {
  std::vector<ClassRow> rows(17, ClassRow{3, 10, 10});
  const std::string input = manual_script(rows) + "a\n10\nt\n\n33\n\n-1\n";
  CloudVisit visit(Release::gralvo25w);
  const VisitText text = visit.run(input, dir_);
  // The 3-D view writes an empty console line for each curve it draws.
  EXPECT_EQ(text.out, explanation(Release::gralvo25w) + manual_classes(rows) + common_spline(rows) + kControl +
                          kPlot + appearance_menu(true, false) + kPlot + std::string(17, '\n') +
                          appearance_menu(true, true));
  EXPECT_EQ(visit.display->table().ndots[16], 24);
}

}  // namespace
}  // namespace gralvo
