// The dot-cloud display over four hand-made series, run on a scripted console
// (in this process) or on the real standard input and output (in a child
// process, for PLplot's own file-name prompt and the X11 window), and the
// console texts of its dialogues written from their layouts.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/scripted_console.hpp"
#include "tests/common/child_display.hpp"
#include "tests/common/console_text.hpp"
#include "model/units.hpp"
#include "displays/dot_cloud_display.hpp"
#include "tests/common/series_fixture.hpp"

namespace gralvo::testing {

namespace fs = std::filesystem;

// Cambial ages 1-20 (none at 13 and 14), depth 3 at ages 3-10 only, so the
// terminal age limit is 10. Calendar years: A1 1901-1910 (ages 1-10), A2
// 1905-1912 (ages 3-10), A3 1896-1907 (ages 1-12), A4 1950-1955 (ages 15-20).
// Classes 1-8 span the years 1896-1910 (15 years); 1-5 and 6-10 both have
// curves of 12 years; the values run from 0.36 (A3, age 12) to 3.10.
inline void add_cloud_series(SeriesFixture& data) {
  data.add("A1", 1901, 0, 100, {120, 130, 110, 150, 140, 100, 90, 80, 85, 95});
  data.add("A2", 1905, 2, 100, {200, 180, 170, 160, 150, 140, 130, 120});
  data.add("A3", 1896, 0, 100, {60, 70, 80, 75, 65, 55, 50, 45, 40, 42, 38, 36});
  data.add("A4", 1950, 14, 100, {300, 310, 290, 280, 270, 260});
  data.summarise();
  data.state.raw_file_name = "cloud.raw" + blanks(31);
  data.state.ivar = 1;
  data.state.menu_option = 3;
}

// What a visit wrote on the console and into the report file.
struct VisitText {
  std::string out;
  std::string report;
};

// One display with its work areas over the fixture series, kept for several
// visits of one scripted console.
class CloudVisit {
 public:
  explicit CloudVisit(Release release) : release_(release), data(release) { add_cloud_series(data); }

  // Runs `visits` visits on a console that reads `input`; the report file
  // lives in `dir`. A run that ends early fails the test.
  VisitText run(const std::string& input, const fs::path& dir, int visits = 1) {
    ScriptedConsole console(input);
    const fs::path report = dir / "report_Gralvo";
    console.io.open(kReportUnit, report.string(), {});
    display = std::make_unique<DotCloudDisplay>(console.io, release_, screen, *planes, *fitter, random);
    try {
      for (int v = 0; v < visits; ++v) display->run(data.store, data.state);
    } catch (const RunEnd& end) {
      ADD_FAILURE() << "the run ended: " << end.message << "\nconsole:\n" << console.out();
    }
    console.io.close(kReportUnit);
    return {console.out(), file_text(report)};
  }

 private:
  Release release_;

 public:
  SeriesFixture data;
  std::unique_ptr<AgeClassPlanes> planes = std::make_unique<AgeClassPlanes>();
  std::unique_ptr<CloudFitter> fitter = std::make_unique<CloudFitter>();
  RandomStream random;
  ScreenDevice screen;
  std::unique_ptr<DotCloudDisplay> display;
};

// Starts one visit in a child process on the real standard streams (script in
// dir/console.in, output in dir/console.out). Exit status 0 after the menu's
// return, 3 when the run ended early. `env` sets variables (an empty value
// removes one).
inline DisplayChild start_cloud_display(const fs::path& dir, const std::string& input,
                                        const std::map<std::string, std::string>& env) {
  return start_child(dir, input, env, [] {
    try {
      Records io(stdin, stdout, stderr);
      io.open(kReportUnit, "report_Gralvo", {});
      SeriesFixture data;
      add_cloud_series(data);
      auto planes = std::make_unique<AgeClassPlanes>();
      auto fitter = std::make_unique<CloudFitter>();
      RandomStream random;
      ScreenDevice screen;
      DotCloudDisplay display(io, Release::gralvo25w, screen, *planes, *fitter, random);
      display.run(data.store, data.state);
      io.close_all();
    } catch (const RunEnd& end) {
      std::fprintf(stderr, "%s\n", end.message.c_str());
      return 3;
    }
    return 0;
  });
}

// --- console texts ------------------------------------------------------------

inline const std::string kWait = "\n" + ask("Hit RETURN to continue : ");
inline const std::string kWaitIndented = "\n" + ask("  Hit RETURN to continue : ");
inline const std::string kControl = " Dot Cloud Plotting Control _______________\n\n";
inline const std::string kPlot = "     >>> Hit Return to Display Plot <<<\n";

inline std::string four(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d", v);
  return text;
}

// The explanation of the three modes over the fixture's ages 1 to 20.
inline std::string explanation(Release release) {
  return std::string(is_gralvo24(release) ? "\n\n" : "\n") +
         line("The age class distributions for this data set range") + line("from  1 to   20. ") + "\n" +
         line("To define the number of age classes and their sizes for  ") +
         line("dotting you may choose one of three modes,") + "\n" + line("[r]andom") + line("[a]utomatic") +
         line("[m]anual.") + "\n" + line("Using the RANDOM mode you need to enter: ") + "\n" +
         line("[1] the start age of the youngest age class,") + line("[2] the stop age of the oldest age class,") +
         line("[3] the number of random age classes to create.") + line("[4] a random number seed.") + "\n" +
         line("Using the AUTOMATIC mode you need to enter: ") + "\n" +
         line("[1] the start age of the youngest age class,") +
         line("[2] the stop age of the youngest age class,") +
         line("  {all the classes will have this same size.}") +
         line("[3] the increment between all classes starting age.") +
         line("[4] the age to stop defining age classes.") + line("    (this will depend on the data sample.") +
         line("     depth all dot clouds must have more  ") + line("     than 3 data point to fit a spline)") +
         "\n" + line("Using the MANUAL mode you will need to enter:") + "\n" +
         line("[1] the number of age classes you wish to plot.") +
         line("[2] the start age and the stop age of each age class.") + "\n" +
         line("Select the mode to define your age classes.") + "\n" +
         ask("Enter either [r]andom [a]utomatic or [m]anual  :  ");
}

inline const std::string kManualIntro =
    "\n" + line("In manual mode you may select up to  50 age ") + line("classes to plot. to use this method:") +
    "\n" + line("[1] enter the number of age classes to plot. ") +
    line("[2] enter the starting age for each age class") + line("[3] enter the stopping age of each class.") +
    "\n" + line("  EXAMPLE: a starting age of 30 and an ending") +
    line("age of 40 would define an age class size of 11 from") + line("30 to 40.") +
    line("To analyze just one age class of one years cambial") +
    line("growth, enter the same starting and ending age.");
inline const std::string kManualCount = "\n" + ask("Enter the number of age classes to plot  :  ");

// The start and stop questions of manual class c.
inline std::string manual_start(int c) {
  return line("Enter the starting age [must be >=    1]") + ask("for age class " + four(c).substr(1) + " : ");
}
inline std::string manual_stop(int c) {
  return line("Enter the stopping age [must be <=   20]") + ask("for age class " + four(c).substr(1) + " : ");
}

struct ClassRow {
  int start, stop, jdt;
};

// A whole manual definition after the mode letter: count, ages, confirmation.
inline std::string manual_classes(const std::vector<ClassRow>& rows, bool gralvo24 = false) {
  std::string text = kManualIntro + kManualCount + "\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += manual_start(static_cast<int>(i + 1)) + manual_stop(static_cast<int>(i + 1));
  }
  text += gralvo24 ? "\n\n" + line(" Manual Age Class Selections: ") : "\n" + line("Confirm Age Class Definitions :");
  text += "\n" + line("  #    start   stop   size");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ClassRow& r = rows[i];
    text += line(four(static_cast<int>(i + 1)) + "   " + four(r.start) + " to " + four(r.stop) + "   " +
                 four(r.stop - r.start + 1));
  }
  return text + "\n" + ask("Is this ok? [t]rue or [f]alse : ");
}
inline std::string manual_script(const std::vector<ClassRow>& rows) {
  std::string script = "m\n" + std::to_string(rows.size()) + "\n";
  for (const ClassRow& r : rows) script += std::to_string(r.start) + "\n" + std::to_string(r.stop) + "\n";
  return script + "t\n";
}

inline const std::string kSplineIntro =
    "\n\n" + line("To specify the bandwidths for splining DOT clouds") + line("you may choose one of two modes:") +
    "\n" + line("[a]utomatic or [m]anual.") + "\n" + line("In AUTOMATIC mode you need to select only one") +
    line("bandwidth.") + "\n" + line("In MANUAL mode you will need to select a bandwidth") +
    line("for each age class cloud defined previously.") + "\n" + "\n" +
    ask("Enter [a]utomatic or [m]anual   :   ");
inline const std::string kSplineMenu =
    "\n" + line("________ Spline Detrending Menu ________") + "\n" +
    line("Enter an integer [jdt] for the bandwidth.") + line("if jdt is < 0, bandwidth = (-jdt/100)*n.") +
    line("if jdt is > 1, bandwidth = jdt.") + line("if jdt is = 0, minimum-gcv bandwidth") +
    line("               is computed by program.") + line("_________________________________________");
inline const std::string kCommonSpline = "\n" + ask("Enter the spline parameter: ");

// The table shown for confirmation after the spline options.
inline std::string selections(const std::vector<ClassRow>& rows) {
  std::string text = "\n" + line(": AGE CLASS SELECTIONS :") + "\n" + line("Age Class   First Year   Last Year   Spline");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ClassRow& r = rows[i];
    text += blanks(16) + four(static_cast<int>(i + 1)) + blanks(8) + four(r.start) + blanks(8) + four(r.stop) +
            blanks(6) + four(r.jdt) + "\n";
  }
  return text + "\n" + ask("Is this ok? [t]rue or [f]alse ");
}

// One spline parameter for every class, confirmed.
inline std::string common_spline(const std::vector<ClassRow>& rows) {
  return kSplineIntro + kSplineMenu + kCommonSpline + selections(rows);
}

inline std::string appearance_menu(bool several_classes, bool view3d) {
  std::string m = kAppearanceMenuHead + line(" MAJOR ticks X       [8]   Max. Z         [18]") +
                  line(" MINOR ticks X       [9]   Min. Z         [19]") +
                  line(" <for 3d plot only>        ALTITUDE       [20]") +
                  line(" <for 3d plot only>        AZIMUTH        [21]") + line("             -PLOT OPTIONS MENU- ");
  if (several_classes) {
    m += line(view3d ? " turn 3D OFF         [33]  save PLOT(b/w) [77]" : " VIEW 3D plot        [33]  save PLOT(b/w) [77]");
  }
  return m + line(" NORMALIZE           [44]  save PLOT(rgb) [88] ") +
         line(" VIEW curve fit      [55]  RESET options  [99]") + line(" SAVE data           [66]  RETURN TO MAIN") +
         line("                                     MENU [-1]  ") + line("____________________________________________") +
         "\n" + ask(" enter option number : ");
}

// Report texts.
inline std::string report_heading(Release release) {
  return std::string(is_gralvo24(release) ? "\n" : "\n\n") + " Dot-Cloud Construction *********************\n";
}
inline const std::string kManualReportLine = "\n *** manual mode age class selectioin ***\n";
inline std::string report_table(const std::string& kind, const std::vector<ClassRow>& rows) {
  std::string text = "\n " + kind + " age classes defined by user\n" + "   #    start    stop   inc/length spline\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ClassRow& r = rows[i];
    text += " " + four(static_cast<int>(i + 1)) + "   " + four(r.start) + "  to " + four(r.stop) + "     " +
            four(r.stop - r.start + 1) + "    " + four(r.jdt) + "\n";
  }
  return text;
}

// Pieces that must appear in `text` in this order, each right after the one
// before unless it starts a new run (`gap` true: other dialogues may come
// between).
struct Piece {
  std::string text;
  bool gap = false;
};
inline void expect_pieces(const std::string& text, const std::vector<Piece>& pieces) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const std::size_t found = p.gap ? text.find(p.text, at) : (text.compare(at, p.text.size(), p.text) == 0 ? at : std::string::npos);
    if (found == std::string::npos) {
      ADD_FAILURE() << "piece " << i << " not found where expected:\n[" << p.text << "]\nat:\n["
                    << text.substr(at, p.text.size() + 200) << "]";
      return;
    }
    at = found + p.text.size();
  }
  EXPECT_EQ(at, text.size()) << "more text follows:\n" << text.substr(at);
}

}  // namespace gralvo::testing
