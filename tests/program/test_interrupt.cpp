// A run ended from outside (an interrupt, a hang-up, a termination) while it
// waits for an answer, at the console or in a plot window: the report file
// holds every complete record written before that wait, as the same run's
// report would at its normal end, and the program dies of the signal.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/common/child_display.hpp"
#include "tests/common/console_text.hpp"
#include "tests/common/virtual_screen.hpp"
#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

// gp.raw with its pith offsets, raw widths, to the Main Program Menu.
const std::string kLoad = "gp.raw\nt\ngp.pith\n1\n1\n";
// One visit of the age-class display: automatic classes, one plot, back to
// the menu. Each visit adds its class table to the report.
const std::string kVisitToPlot = "3\na\n1\n50\n50\n300\nt\na\n-10\nt\n\n";
const std::string kLeavePlot = "-1\n";
const std::string kMenuPrompt = "Enter option [1-5] : ";

std::string visits(int n) {
  std::string s = kLoad;
  for (int k = 0; k < n; ++k) s += kVisitToPlot + kLeavePlot;
  return s;
}

// The report of the same answers followed by a normal end of the run.
std::string report_of_normal_run(const std::string& name, const std::string& answers) {
  const auto dir = fresh_scratch(name);
  copy_example("gp.raw", dir);
  copy_example("gp.pith", dir);
  const RunResult r = run_release("gralvo25w", dir, answers);
  EXPECT_EQ(r.status, 0) << r.err;
  return file_text(dir / "gp_Gralvo");
}

// The signals arrive with their default action, whatever the test runner's.
class DefaultSignals {
 public:
  DefaultSignals() {
    for (int k = 0; k < 3; ++k) saved_[k] = signal(kSignals[k], SIG_DFL);
  }
  ~DefaultSignals() {
    for (int k = 0; k < 3; ++k) signal(kSignals[k], saved_[k]);
  }
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

 private:
  sighandler_t saved_[3];
};

// Ends the child with `sig` and waits for it; true when the signal ended it.
bool ended_by(DisplayChild& child, int sig) {
  kill(child.pid, sig);
  return child.wait(30) == 128 + sig;
}

class Interrupt : public ::testing::TestWithParam<int> {};

std::string name_of(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP"; }
std::string signal_name(const ::testing::TestParamInfo<int>& info) { return name_of(info.param); }

TEST_P(Interrupt, AtTheMainProgramMenu) {
  const int sig = GetParam();
  // Seven visits write more than one 4096-byte buffer of the report.
  const std::string answers = visits(7);
  const std::string expected = report_of_normal_run("interrupt_menu_normal_" + name_of(sig), answers + "5\n");
  ASSERT_GT(expected.size(), 4096u);

  DefaultSignals defaults;
  const auto dir = fresh_scratch("interrupt_menu_" + name_of(sig));
  copy_example("gp.raw", dir);
  copy_example("gp.pith", dir);
  DisplayChild child = start_program(dir, "gralvo25w", {{"GRALVO_SCREEN_DEVICE", "null"}});
  child.type(answers);
  // The eighth menu prompt on the console: the program waits for its answer.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (count_of(child.out(), kMenuPrompt) < 8 && !child.ended() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(count_of(child.out(), kMenuPrompt), 8u) << file_text(dir / "console.err");
  ASSERT_TRUE(ended_by(child, sig));
  EXPECT_EQ(file_text(dir / "gp_Gralvo"), expected);
}

TEST_P(Interrupt, InAPlotWindow) {
  if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const int sig = GetParam();
  // The dot clouds on the screen, then one class with its statistics, which
  // go to the report after the class is chosen and before its plot waits.
  const std::string answers = kLoad + kVisitToPlot;
  const std::string view_class = "55\n2\n";
  const std::string expected = report_of_normal_run("interrupt_plot_normal_" + name_of(sig),
                                                    answers + view_class + "-1\n" + kLeavePlot + "5\n");

  DefaultSignals defaults;
  WindowRun run("interrupt_plot_" + name_of(sig),
                [&answers](const std::filesystem::path& dir, const std::map<std::string, std::string>& env) {
                  copy_example("gp.raw", dir);
                  copy_example("gp.pith", dir);
                  auto* child = new DisplayChild(start_program(dir, "gralvo25w", env));
                  child->type(answers);
                  return child;
                });
  const std::string clouds = run.first_window();
  ASSERT_FALSE(clouds.empty()) << "no plot window; " << run.report();
  ASSERT_TRUE(run.advance(clouds));
  run.type(view_class);
  const std::string class_window = run.next_window();
  ASSERT_FALSE(class_window.empty()) << "no class window; " << run.report();
  // Once the page stops changing, PLplot waits for it to be advanced.
  run.screenshot(class_window, "waiting.png");
  ASSERT_FALSE(run.ended());
  run.send(sig);
  ASSERT_EQ(run.finish(30), 128 + sig) << run.report();
  EXPECT_EQ(file_text(run.dir() / "gp_Gralvo"), expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt, ::testing::Values(SIGINT, SIGTERM, SIGHUP), signal_name);

}  // namespace
}  // namespace gralvo::testing
