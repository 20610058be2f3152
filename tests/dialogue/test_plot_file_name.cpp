// The questions PLplot would otherwise ask on the console itself, asked by the
// program before PLplot starts its page: the PostScript file's name (the files
// a run leaves behind for each kind of answer, and the prompt on a piped
// standard output before the answer is read) and, for a screen device PLplot
// does not have, the device.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

namespace fs = std::filesystem;

// Raw widths, no pith file, Main Program Menu option 1, then 77 at the PLOT
// Options Menu.
const std::string kToThePrompt = "ca533.raw\nf\n1\n1\n77\n";
const std::string kPrompt = "Enter graphics output file name: ";

std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(PlotFileName, FilesLeftForEachAnswer) {
  struct Case {
    const char* what;
    std::string answers;
    int status;
    std::set<std::string> files;  // besides ca533.raw and the report file
    std::string plot;             // the PostScript file among them
  };
  const Case cases[] = {
      {"end of input at the prompt", "", 255, {}, ""},
      {"a file that cannot be opened, then one that can", "sub/dir/none.ps\nplot.ps\n-1\n5\n", 0, {"plot.ps"},
       "plot.ps"},
      // An empty answer is asked again; blanks around a name belong to it.
      {"an empty answer, then a name with blanks", "\n  with blanks.ps \n-1\n5\n", 0, {"  with blanks.ps "},
       "  with blanks.ps "},
      {"a directory, then end of input", ".\n", 255, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fresh_scratch("plot_file_name");
    copy_example("ca533.raw", dir);
    const RunResult run = run_program("gralvo25w", dir, kToThePrompt + c.answers);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 255) {
      EXPECT_EQ(run.err, "? End of input\n? READ statement on unit 5 (standard input)\n");
    }
    std::set<std::string> expected = c.files;
    expected.insert({"ca533.raw", "ca533_Gralvo"});
    EXPECT_EQ(files_in(dir), expected);
    if (!c.plot.empty()) {
      EXPECT_EQ(file_text(dir / c.plot).substr(0, 4), "%!PS");
    }
  }
}

// A screen device PLplot lacks: the program offers PLplot's devices and asks
// again until one is named; the end of input ends the run with its report.
TEST(PlotDevice, UnknownScreenDeviceIsAskedOnTheConsole) {
  const std::string kToThePage = "ca533.raw\nf\n1\n1\n";
  struct Case {
    const char* what;
    std::string screen;
    std::string answers;
    int status;
    int menus;  // how often the device menu is offered
    std::set<std::string> files;
  };
  const Case cases[] = {
      {"a device named by its beginning", "nu", "-1\n5\n", 0, 0, {}},
      {"refused answers, then a number", "nosuch", "foo\n\n99\n0\n5\n-1\n5\n", 0, 5, {}},
      {"a keyword of a file device, then its file's name", "nosuch", "ps\nplot.ps\n-1\n5\n", 0, 1, {"plot.ps"}},
      {"end of input at the device question", "nosuch", "", 255, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fresh_scratch("plot_device");
    copy_example("ca533.raw", dir);
    const RunResult run = run_program("gralvo25w", dir, kToThePage + c.answers, {{"GRALVO_SCREEN_DEVICE", c.screen}});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 255) {
      EXPECT_EQ(run.err, "? End of input\n? READ statement on unit 5 (standard input)\n");
    } else {
      EXPECT_EQ(run.err, "");
    }
    int menus = 0;
    for (std::size_t at = 0; (at = run.out.find("\nPlotting Options:\n <", at)) != std::string::npos; ++at) ++menus;
    EXPECT_EQ(menus, c.menus) << run.out;
    if (c.menus > 0) {
      EXPECT_NE(run.out.find("Requested device nosuch not available\n"), std::string::npos);
      EXPECT_NE(run.out.find(" < 5> null       Null device\n"), std::string::npos);
    }
    if (c.menus > 1) {
      EXPECT_NE(run.out.find("\nInvalid device: foo\n"), std::string::npos);
      EXPECT_NE(run.out.find("\nInvalid device: 99\n"), std::string::npos);
    }
    std::set<std::string> expected = c.files;
    expected.insert({"ca533.raw", "ca533_Gralvo"});
    EXPECT_EQ(files_in(dir), expected);
  }
}

// Reads the child's output into `text` until it ends with `tail`, the child
// closes it, or `seconds` pass.
bool read_until(int fd, std::string& text, const std::string& tail, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// With standard input and output both pipes, the prompt reaches the other end
// while the program waits for the name; only then is the name written.
TEST(PlotFileName, PromptShownBeforeTheNameIsRead) {
  const fs::path dir = fresh_scratch("plot_file_prompt");
  copy_example("ca533.raw", dir);
  int to_child[2], from_child[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(from_child), 0);
  const std::string exe = std::string(GRALVO_BINARY_DIR) + "/apps/gralvo25w";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(120);
    ::setenv("GRALVO_SCREEN_DEVICE", "null", 1);
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(122);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  auto type = [&](const std::string& text) {
    return ::write(to_child[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
  };
  std::string out;
  EXPECT_TRUE(type(kToThePrompt));
  const bool prompted = read_until(from_child[0], out, kPrompt, 30);
  EXPECT_TRUE(prompted) << "no prompt at the end of the output while the program waits:\n" << out;
  if (prompted) {
    EXPECT_TRUE(type("plot.ps\n-1\n5\n"));
  }
  ::close(to_child[1]);
  read_until(from_child[0], out, "\x01", 60);  // the rest, to the end of the output
  ::close(from_child[0]);
  int status = 0;
  if (!prompted) ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  if (prompted) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(file_text(dir / "plot.ps").substr(0, 4), "%!PS");
  }
}

}  // namespace
}  // namespace gralvo::testing
