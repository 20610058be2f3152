// The device of a drawing: the device question PLplot would otherwise ask on
// the console (for a screen device PLplot does not have or the program does
// not take, and for an X display that cannot be opened), the file devices'
// files (never standard output, and each checked as it is written), and a
// drawing that cannot be made (too few file descriptors free, no device at
// all). No case needs an X server: DISPLAY is unset in the child, or names a
// socket in a folder of the test's own where no server can be.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scripted_run.hpp"
#include "tests/common/child_process.hpp"
#include "tests/common/console_text.hpp"

namespace gralvo::testing {
namespace {

namespace fs = std::filesystem;

// Raw widths, no pith file, Main Program Menu option 1: the first page is
// drawn.
const std::string kToThePage = "ca533.raw\nf\n1\n1\n";
const std::string kPrompt = "Enter graphics output file name: ";
const std::string kMenuHead = "\nPlotting Options:\n <";
const std::string kPlotMenu = "\n\n             ************ PLOT Options Menu";
// The devices the program drives to the end with its own checks.
const std::set<std::string> kTakenDevices = {"xwin", "ps", "psc", "null", "svg"};

// gralvo25w over ca533.raw in a fresh folder, without an X display; `env`
// and `in_child` as for run_release.
RunResult run_without_display(const fs::path& dir, const std::string& input,
                              std::map<std::string, std::string> env = {},
                              const std::function<void()>& in_child = {}) {
  copy_example("ca533.raw", dir);
  env.emplace("DISPLAY", "");
  return run_release("gralvo25w", dir, input, env, in_child);
}

// The first device menu of a run's console, row by row: its number and name.
struct MenuRow {
  int number;
  std::string name;
};
std::vector<MenuRow> first_menu(const std::string& out) {
  std::vector<MenuRow> rows;
  const auto head = out.find(kMenuHead);
  if (head == std::string::npos) return rows;
  static const std::regex kRow(R"( <([ \d]\d)> (\S+) +.*\n)");
  std::smatch match;
  auto at = out.cbegin() + static_cast<std::ptrdiff_t>(head + kMenuHead.size() - 2);
  while (std::regex_search(at, out.cend(), match, kRow, std::regex_constants::match_continuous)) {
    rows.push_back({std::stoi(match[1]), match[2]});
    at = match[0].second;
  }
  return rows;
}

// The menu's number of `name`, as typed at the question ("0" when the menu
// does not list it).
std::string number_of(const std::vector<MenuRow>& menu, const std::string& name) {
  for (const MenuRow& row : menu) {
    if (row.name == name) return std::to_string(row.number);
  }
  ADD_FAILURE() << "the device menu does not list " << name;
  return "0";
}

// The device menu lists, in PLplot's format and numbered as listed, only the
// devices the program takes; PLplot's others (the memory device, PDF, Fig),
// a number past the list and anything else are refused in one line and asked
// again; the end of input ends the run with its report.
TEST(PlotDevice, MenuOffersOnlyTheDevicesTaken) {
  const fs::path probe_dir = fresh_scratch("device_menu");
  const RunResult probe =
      run_without_display(probe_dir, kToThePage + "null\n-1\n5\n", {{"GRALVO_SCREEN_DEVICE", "nosuch"}});
  ASSERT_EQ(probe.status, 0) << probe.err;
  const std::vector<MenuRow> menu = first_menu(probe.out);
  std::set<std::string> names;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].number, static_cast<int>(i + 1));
    names.insert(menu[i].name);
    EXPECT_NE(probe.out.find(fmt(" <%2d> %-10s ", menu[i].number, menu[i].name.c_str())), std::string::npos);
  }
  EXPECT_EQ(names, kTakenDevices) << probe.out;
  EXPECT_NE(probe.out.find(fmt(" <%2d> null       Null device\n", std::stoi(number_of(menu, "null")))),
            std::string::npos);

  const std::string past_the_list = std::to_string(menu.size() + 1);
  const std::vector<std::string> refused = {"mem", "pdf", "xfig", "foo", "", "0", past_the_list, "99"};
  std::string answers;
  for (const std::string& answer : refused) answers += answer + "\n";
  struct Case {
    const char* what;
    std::string answers;
    int status;
  };
  const Case cases[] = {
      {"refused answers, then the null device's number", answers + number_of(menu, "null") + "\n-1\n5\n", 0},
      {"refused answers, then the end of input", answers, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fresh_scratch("device_refused");
    const RunResult run = run_without_display(dir, kToThePage + c.answers, {{"GRALVO_SCREEN_DEVICE", "nosuch"}});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.status == 0 ? "" : kEndOfInputReport);
    EXPECT_EQ(count_of(run.out, kMenuHead), refused.size() + 1) << run.out;
    for (const std::string& answer : refused) {
      EXPECT_EQ(count_of(run.out, "Enter device number or keyword: \nInvalid device: " + answer + "\n" + kMenuHead), 1u)
          << answer;
    }
    EXPECT_EQ(files_in(dir), (std::set<std::string>{"ca533.raw", "ca533_Gralvo"}));
  }
}

// The screen device named in the environment: one the program takes is used
// as named or by its beginning, without a question; one PLplot lacks or the
// program does not take is said in one line and the question follows, whose
// answer (a file device too, with its file's name) draws the page.
TEST(PlotDevice, ScreenDeviceFromTheEnvironment) {
  struct Case {
    const char* what;
    std::string screen;
    std::string answers;  // after the page is asked for, before -1 and 5
    bool asked;
    std::set<std::string> files;  // besides ca533.raw and the report file
  };
  const Case cases[] = {
      {"a device named by its beginning", "nu", "", false, {}},
      {"a file device", "svg", "page.svg\n", false, {"page.svg"}},
      {"a device PLplot lacks", "nosuch", "null\n", true, {}},
      {"the memory device", "mem", "null\n", true, {}},
      {"PDF", "pdf", "null\n", true, {}},
      {"Fig", "xfig", "null\n", true, {}},
      {"a file device answered, then its file's name", "nosuch", "ps\nplot.ps\n", true, {"plot.ps"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fresh_scratch("device_environment");
    const RunResult run =
        run_without_display(dir, kToThePage + c.answers + "-1\n5\n", {{"GRALVO_SCREEN_DEVICE", c.screen}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string said = "Requested device " + c.screen + " not available\n" + kMenuHead;
    EXPECT_EQ(count_of(run.out, said), c.asked ? 1u : 0u) << run.out;
    EXPECT_EQ(count_of(run.out, kMenuHead), c.asked ? 1u : 0u) << run.out;
    std::set<std::string> expected = c.files;
    expected.insert({"ca533.raw", "ca533_Gralvo"});
    EXPECT_EQ(files_in(dir), expected);
    for (const std::string& file : c.files) {
      EXPECT_GT(fs::file_size(dir / file), 1000u) << file;
    }
  }
}

// No X server to draw the screen window on, and no device named in the
// environment: the program says so in one line and asks for the device; the
// device answered stands for the rest of the run, so REPLOT, the dot-cloud
// display and its single-class view ask nothing more. The X11 window
// answered while the display cannot be opened is refused with the same line.
TEST(PlotDevice, NoDisplayAsksForTheScreenDeviceOnce) {
  // gp.raw with its pith offsets: the aligned series, REPLOT, back; the dot
  // clouds (automatic classes, one spline) and class 1 on its own; back, exit.
  const std::string kLoad = "gp.raw\nt\ngp.pith\n1\n1\n1\n";
  const std::string kAfterTheAnswer = "0\n-1\n3\na\n1\n50\n50\n300\nt\na\n-10\nt\n\n55\n1\n-1\n-1\n5\n";
  const fs::path dir = fresh_scratch("device_no_display");
  // A socket in a folder of the test's own, which no X server can answer on.
  const std::string no_server = (dir / "no-x-server").string() + ":0";
  struct Case {
    const char* what;
    std::string display;  // empty: not set
    std::string line;
    std::string answers;
    std::size_t asked;  // how often the line and the device menu come
  };
  const Case cases[] = {
      {"DISPLAY not set", "", "Can't open display (DISPLAY is not set).\n", "null\n", 1},
      {"no server on the display", no_server, "Can't open display " + no_server + ".\n", "xwin\nnull\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run_dir = dir / "run";
    fs::remove_all(run_dir);
    fs::create_directory(run_dir);
    copy_example("gp.raw", run_dir);
    copy_example("gp.pith", run_dir);
    const RunResult run = run_release("gralvo25w", run_dir, kLoad + c.answers + kAfterTheAnswer,
                                      {{"DISPLAY", c.display}, {"GRALVO_SCREEN_DEVICE", ""}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(count_of(run.out, c.line), c.asked) << run.out;
    EXPECT_EQ(count_of(run.out, c.line + kMenuHead), c.asked) << run.out;
    EXPECT_EQ(count_of(run.out, "Plotting Options:"), c.asked);
    EXPECT_EQ(run.out.find("Requested device"), std::string::npos);
    EXPECT_NE(run.out.find("RETURN to Dot Cloud menu"), std::string::npos) << "the single-class view was not reached";
  }
}

// Every file device, whichever way it was chosen, draws only into a file the
// program opened: standard output ("-") is refused in one line and the name
// asked again, and nothing of the drawing reaches the console.
TEST(PlotDevice, FileDevicesNeverWriteStandardOutput) {
  struct Case {
    const char* what;
    std::string screen;
    std::string to_the_prompt;  // after the page is asked for
    std::string file;
  };
  const Case cases[] = {
      {"PostScript saved from the PLOT menu", "null", "77\n", "plot.ps"},
      {"SVG from the environment", "svg", "", "page.svg"},
      {"colour PostScript answered at the question", "nosuch", "psc\n", "plot.psc"},
  };
  const std::string refused = kPrompt + "Can't write the plot to standard output: name a file.\n" + kPrompt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fresh_scratch("device_standard_output");
    const RunResult run = run_without_display(dir, kToThePage + c.to_the_prompt + "-\n" + c.file + "\n-1\n5\n",
                                              {{"GRALVO_SCREEN_DEVICE", c.screen}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(count_of(run.out, refused), 1u) << run.out;
    EXPECT_EQ(count_of(run.out, kPrompt), 2u);
    EXPECT_EQ(run.out.find("%!PS"), std::string::npos);
    EXPECT_EQ(run.out.find("<?xml"), std::string::npos);
    EXPECT_EQ(files_in(dir), (std::set<std::string>{"ca533.raw", "ca533_Gralvo", c.file}));
    EXPECT_GT(fs::file_size(dir / c.file), 1000u);
  }
}

// A file device's file that cannot be written whole, for a device named in
// the environment or answered at the question, is checked as a PostScript
// save is: said in one line with the system's reason, the run going on at the
// menu; a device and a link to one stay, a regular file cut short (here by
// the file-size limit) is removed.
TEST(PlotDevice, FileDeviceThatCannotBeWrittenIsSaid) {
  const auto file_size_limit = testing::file_size_limit(64 * 1024);  // the report stays far below it
  struct Case {
    const char* what;
    std::string screen;
    std::string device;  // answered at the question; empty: none asked
    std::string name;
    std::string reason;
    std::function<void()> in_child;
  };
  const Case cases[] = {
      {"SVG from the environment, a full device", "svg", "", "/dev/full", "No space left on device", {}},
      {"PostScript from the environment, a link to a full device", "ps", "", "full.ps", "No space left on device",
       {}},
      {"colour PostScript answered, a file cut short", "nosuch", "psc", "plot.psc",
       "File too large. The file was removed", file_size_limit},
      {"SVG answered, a file cut short", "nosuch", "svg", "plot.svg", "File too large. The file was removed",
       file_size_limit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fresh_scratch("device_unwritten");
    fs::create_symlink("/dev/full", dir / "full.ps");
    const std::string answered = c.device.empty() ? "" : c.device + "\n";
    const RunResult run = run_without_display(dir, kToThePage + answered + c.name + "\n-1\n5\n",
                                              {{"GRALVO_SCREEN_DEVICE", c.screen}}, c.in_child);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string said = kPrompt + "Can't write " + c.name + ": " + c.reason + ".\n";
    EXPECT_EQ(count_of(run.out, said + kPlotMenu), 1u) << run.out;
    EXPECT_EQ(count_of(run.out, "Can't write"), 1u) << run.out;
    EXPECT_EQ(files_in(dir), (std::set<std::string>{"ca533.raw", "ca533_Gralvo", "full.ps"}));
    EXPECT_TRUE(fs::is_symlink(dir / "full.ps"));
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A drawing that cannot be made is said in one line and the menu comes back;
// nothing is asked, no file is made, and PLplot is never entered where it
// would fail (its driver scan, short of descriptors, reads freed memory). With
// one descriptor more than too few, the page, REPLOT and the save are drawn.
TEST(PlotDevice, DrawingThatCannotBeMadeIsSkipped) {
  const std::string kTooFew = "Too few file descriptors are free for the plot device: the plot is not drawn.\n";
  const std::string kNoDevice = "No plot device is available: the plot is not drawn.\n";
  // Descriptors 0-2 are the console and one more is the report file: a limit
  // of N open files leaves N - 4 free.
  const auto open_files = [](rlim_t count) {
    return [count] {
      ::close_range(3, ~0U, 0);
      const rlimit limit{count, count};
      setrlimit(RLIMIT_NOFILE, &limit);
    };
  };
  struct Case {
    const char* what;
    const char* program;
    std::string report;
    std::function<void()> in_child;
    bool no_driver_folder;  // PLplot's drivers' folder named where there is none
    std::string said;       // empty: drawn
  };
  std::vector<Case> cases;
  for (const ReleaseProgram& p : kReleasePrograms) {
    cases.push_back({"two descriptors free", p.name, p.report, open_files(6), false, kTooFew});
  }
  cases.push_back({"one descriptor free", "gralvo25w", "ca533_Gralvo", open_files(5), false, kTooFew});
  cases.push_back({"three descriptors free", "gralvo25w", "ca533_Gralvo", open_files(7), false, ""});
  cases.push_back({"no drivers' folder", "gralvo24", "ca533_VARD", {}, true, kNoDevice});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.what);
    const fs::path dir = fresh_scratch("device_not_drawn");
    copy_example("ca533.raw", dir);
    std::map<std::string, std::string> env{{"DISPLAY", ""}};
    if (c.no_driver_folder) env["PLPLOT_DRV_DIR"] = (dir / "no-drivers").string();
    // The page, REPLOT and a PostScript save (whose file's name is asked only
    // when it is drawn).
    const std::string answers = kToThePage + "0\n77\n" + (c.said.empty() ? "plot.ps\n" : "") + "-1\n5\n";
    const RunResult run = run_release(c.program, dir, answers, env, c.in_child);
    EXPECT_EQ(run.status, 0) << run.err;
    std::set<std::string> expected{"ca533.raw", c.report};
    if (c.said.empty()) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.find("not drawn"), std::string::npos) << run.out;
      EXPECT_EQ(count_of(run.out, kPrompt), 1u);
      expected.insert("plot.ps");
    } else {
      // PLplot itself says on standard error that it has no drivers' folder.
      if (!c.no_driver_folder) {
        EXPECT_EQ(run.err, "");
      }
      EXPECT_EQ(count_of(run.out, c.said + kPlotMenu), 3u) << run.out;
      EXPECT_EQ(run.out.find(kPrompt), std::string::npos);
    }
    EXPECT_EQ(run.out.find("Plotting Options:"), std::string::npos);
    EXPECT_EQ(files_in(dir), expected);
  }
}

}  // namespace
}  // namespace gralvo::testing
