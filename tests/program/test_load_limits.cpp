// The fatal limits of a load, at exactly the capacities and one beyond, with
// files the test generates.
#include <gtest/gtest.h>

#include "decade_file.hpp"
#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

// The two lines that close every fatal dimension message; each limit test checks that the console
// output ends with them, so nothing is printed after the message.
const char kClosing[] =
    "             This is a fatal error and indicates a dimension violation.\n"
    "             Contact your computer programmer for assisatance\n";

// One load's outcome: the run's console and status, plus the report file's text, or an empty
// string when the run left no report file.
struct LoadRun {
  RunResult run;
  std::string report;
};

// Writes the generated series to lim.raw in a fresh folder and answers its name, then `answers`;
// the default declines a pith file, takes raw widths and exits at the Main Program Menu.
LoadRun load(const std::string& name, const std::vector<RawSeries>& series, const std::string& answers = "f\n1\n5\n",
             const std::string& program = "gralvo25w") {
  const auto dir = fresh_scratch(name);
  write_decade_file(dir / "lim.raw", series);
  LoadRun result{run_release(program, dir, "lim.raw\n" + answers), ""};
  // gralvo24 names its report with the _VARD suffix, the later releases with _Gralvo.
  const auto report = dir / (program == "gralvo24" ? "lim_VARD" : "lim_Gralvo");
  // Leaving the report empty when no file exists lets a test compare it with "" to show the load
  // ended before writing anything.
  if (std::filesystem::exists(report)) result.report = file_text(report);
  return result;
}

// False when the tail is longer than the text; otherwise compares only the last tail.size()
// characters.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(LoadLimits, SeriesCount) {
  // Exactly at the series capacity the load succeeds; the next test run is one series beyond it.
  const LoadRun full = load("series_22000", uniform_series(22000, 1));
  EXPECT_EQ(full.run.status, 0);
  EXPECT_NE(full.report.find(" Contains:    22000 series\n"), std::string::npos);

  const LoadRun over = load("series_22001", uniform_series(22001, 1));
  // A fatal limit still ends the run with status 0, so the message text is what tells the two runs
  // apart.
  EXPECT_EQ(over.run.status, 0);
  EXPECT_TRUE(ends_with(over.run.out,
                        "             The number of radii   22001 exceeds\n"
                        "             the maximum allowed.   22000 Program Terminating...\n" +
                            std::string(kClosing)))
      << over.run.out.substr(over.run.out.size() - 300);
  EXPECT_EQ(over.report, "");  // closed before any summary was written
}

TEST(LoadLimits, SeriesLength) {
  // At the ring capacity, the report's calendar span is expected to run 1 to 2100.
  const LoadRun full = load("rings_2100", uniform_series(1, 2100, 1));
  EXPECT_NE(full.report.find(" Spanning the calander period    1 -2100\n"), std::string::npos) << full.report;

  const LoadRun over = load("rings_2101", uniform_series(2, 2101, 1));
  EXPECT_TRUE(ends_with(over.run.out,
                        "             The length of radius       1 := [    2101 ] exceeds\n"
                        "             the maximum allowed.    2100 Program Terminating...\n" +
                            std::string(kClosing)));
}

TEST(LoadLimits, ValueTotal) {
  // 2200 series of 2100 values give 2200 × 2100 = 4620000 measurements, exactly the value
  // capacity.
  std::vector<RawSeries> series = uniform_series(2200, 2100, 1);
  const LoadRun full = load("values_4620000", series);
  EXPECT_NE(full.report.find(" For a total of    4620000 measurements\n"), std::string::npos);

  // One more single-value series makes 4620001 measurements while the series count (2201) and its
  // length (1) stay within their limits, so only the total trips.
  series.push_back(RawSeries{"LAST", 1900, {42}, 999});
  const LoadRun over = load("values_4620001", series);
  EXPECT_TRUE(ends_with(over.run.out,
                        "             The total number of measurements    4620001 exceeds\n"
                        "             the maximum allowed.    4620000 Program Terminating...\n" +
                            std::string(kClosing)));
}

TEST(LoadLimits, PithOffsetCount) {
  for (int offsets : {22000, 22001}) {
    const auto dir = fresh_scratch("pith_" + std::to_string(offsets));
    write_decade_file(dir / "lim.raw", uniform_series(3, 5));
    std::string pith = "offsets\n";
    // Each offset takes its own line, so the file holds as many offsets as the loop count, far
    // more than the three series.
    for (int i = 0; i < offsets; ++i) pith += "   1\n";
    write_file(dir / "lim.pith", pith);
    const RunResult run = run_release("gralvo25w", dir, "lim.raw\nt\nlim.pith\n1\n1\n5\n");
    EXPECT_EQ(run.status, 0);
    if (offsets == 22000) {
      EXPECT_NE(file_text(dir / "lim_Gralvo").find(" Spanning bological ages    2-   6\n"), std::string::npos);
    } else {
      EXPECT_TRUE(ends_with(run.out,
                            "             The number of series offsets   22001 exceeds\n"
                            "             the maximum allowed.   22000 Program Terminating...\n" +
                                std::string(kClosing)))
          << run.out;
      // Beyond the offset capacity the run stops before the report file is created.
      EXPECT_FALSE(std::filesystem::exists(dir / "lim_Gralvo"));
    }
  }
}

TEST(LoadLimits, RingsOutsideTheDepthTablesEndTheLoad) {
  struct Case {
    const char* name;
    int year;
    int length;
    const char* first_line;
  } cases[] = {
      {"year_0", 0, 3, "             The radius       2 has a ring at calendar year       0, which is outside\n"},
      {"year_2101", 2095, 7, "             The radius       2 has a ring at calendar year    2101, which is outside\n"},
      {"year_2500", 2500, 3, "             The radius       2 has a ring at calendar year    2500, which is outside\n"},
  };
  for (const Case& c : cases) {
    std::vector<RawSeries> series = uniform_series(1, 4, 1900);
    // The bad series follows one good series, so the messages name radius 2; a start at 2095 with
    // 7 rings puts its last ring at 2101, just past the table.
    series.push_back(RawSeries{"BAD", c.year, std::vector<int>(c.length, 70), 999});
    const LoadRun run = load(c.name, series);
    EXPECT_TRUE(ends_with(run.run.out, std::string(c.first_line) +
                                           "             the allowed range    1 to 2100. Program Terminating...\n" +
                                           kClosing))
        << run.run.out.substr(run.run.out.size() - 400);
  }
}

TEST(LoadLimits, CambialAgeBeyondTheTablesEndsTheLoad) {
  // The message names the first cambial age outside the range.
  struct Case {
    const char* offset;
    const char* age;
  } cases[] = {{"2097", "2101"}, {"3000", "3001"}, {"  -1", "   0"}};
  for (const Case& c : cases) {
    const auto dir = fresh_scratch(std::string("age_") + c.age);
    write_decade_file(dir / "lim.raw", uniform_series(1, 5, 1900));
    // The offset is written in a four-character field, as with "   1" above, which is why -1 is
    // padded to "  -1".
    write_file(dir / "lim.pith", std::string("offsets\n") + c.offset + "\n");
    const RunResult run = run_release("gralvo25w", dir, "lim.raw\nt\nlim.pith\n1\n1\n5\n");
    EXPECT_TRUE(ends_with(run.out, std::string("             The radius       1 has a ring at cambial age    ") + c.age +
                                       ", which is outside\n"
                                       "             the allowed range    1 to 2100. Program Terminating...\n" +
                                       kClosing))
        << run.out.substr(run.out.size() - 300);
  }
}

TEST(LoadLimits, EarlierReleaseValueStoreHoldsSixteenBits) {
  std::vector<RawSeries> series = uniform_series(1, 3);
  // 40000 is above 32767, the largest value a signed 16-bit store holds.
  series[0].values[1] = 40000;
  series[0].marker = -9999;
  const LoadRun run = load("store_16bit", series, "f\n1\n5\n", "gralvo24");
  EXPECT_TRUE(ends_with(run.run.out,
                        "             The radius       1 has a value of 40000 units, which the\n"
                        "             value store cannot hold (-32768 to 32767). Program Terminating...\n" +
                            std::string(kClosing)))
      << run.run.out;
  // The later releases hold it.
  const LoadRun wide = load("store_32bit", series);
  // The report shows the 40000-unit value as 40.000.
  EXPECT_NE(wide.report.find("Max. y =   40.000"), std::string::npos) << wide.report;
}

}  // namespace
}  // namespace gralvo::testing
