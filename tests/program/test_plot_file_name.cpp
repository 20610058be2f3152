// The PostScript file's name, asked by the program before PLplot starts its
// page so that PLplot never reads the console: the files a run leaves behind
// for each kind of answer, a name the run holds open, the prompt on a piped
// standard output before the answer is read, and a file that cannot be
// written whole. The device question is in test_plot_devices.cpp.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "scripted_run.hpp"
#include "tests/common/child_process.hpp"
#include "tests/common/console_text.hpp"

namespace gralvo::testing {
namespace {

namespace fs = std::filesystem;

// Raw widths, no pith file, Main Program Menu option 1 (the first page is
// drawn), then 77 at the PLOT Options Menu.
const std::string kToThePrompt = "ca533.raw\nf\n1\n1\n77\n";
const std::string kPrompt = "Enter graphics output file name: ";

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
    const RunResult run = run_release("gralvo25w", dir, kToThePrompt + c.answers);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 255) {
      EXPECT_EQ(run.err, kEndOfInputReport);
    }
    std::set<std::string> expected = c.files;
    expected.insert({"ca533.raw", "ca533_Gralvo"});
    EXPECT_EQ(files_in(dir), expected);
    if (!c.plot.empty()) {
      EXPECT_EQ(file_text(dir / c.plot).substr(0, 4), "%!PS");
    }
  }
}

// The run's own report file (held open on unit 16 for the whole run) named
// for the PostScript file, as typed, through "./" or through a link: opening
// it would empty the report, so it is refused in one line and the name asked
// again. The run is otherwise the run that names a free file at once.
TEST(PlotFileName, FileTheRunHoldsOpenIsRefused) {
  const std::string kRest = "plot.ps\n-1\n5\n";
  for (const ReleaseProgram& c : kReleasePrograms) {
    SCOPED_TRACE(c.name);
    const fs::path free_dir = fresh_scratch("plot_name_free");
    copy_example("ca533.raw", free_dir);
    const RunResult free_run = run_release(c.name, free_dir, kToThePrompt + kRest);
    ASSERT_EQ(free_run.status, 0) << free_run.err;
    const std::string report = file_text(free_dir / c.report);
    ASSERT_FALSE(report.empty());
    const auto prompt_at = free_run.out.find(kPrompt);
    ASSERT_NE(prompt_at, std::string::npos) << free_run.out;

    for (const std::string& name : {std::string(c.report), "./" + std::string(c.report), std::string("report_link")}) {
      SCOPED_TRACE(name);
      const fs::path dir = fresh_scratch("plot_name_held");
      copy_example("ca533.raw", dir);
      fs::create_symlink(c.report, dir / "report_link");  // dangling until the run makes the report
      const RunResult run = run_release(c.name, dir, kToThePrompt + name + "\n" + kRest);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      std::string expected = free_run.out;
      expected.insert(prompt_at + kPrompt.size(), "Can't open " + name + ": this run has it open on unit 16.\n" + kPrompt);
      EXPECT_EQ(run.out, expected);
      EXPECT_EQ(file_text(dir / c.report), report);
      EXPECT_EQ(files_in(dir), (std::set<std::string>{"ca533.raw", c.report, "plot.ps", "report_link"}));
      EXPECT_EQ(file_text(dir / "plot.ps").substr(0, 4), "%!PS");
    }
  }
}

// A PostScript file that cannot be written whole is said so in one line with
// the system's reason and the run goes on at the menu: a device (/dev/full)
// and a link to one stay as they are, a regular file cut short (here by the
// file-size limit) is removed. The next save of the run is written whole.
TEST(PlotFileName, WriteFailureIsSaidAndTheRunGoesOn) {
  struct Case {
    const char* what;
    std::string name;
    std::string reason;
    std::function<void()> in_child;
    std::string then;              // answers after the failed save, before -1 and 5
    std::set<std::string> files;   // besides ca533.raw, the report file and the link to /dev/full
  };
  const auto file_size_limit = testing::file_size_limit(64 * 1024);  // the report stays far below it
  const Case cases[] = {
      {"a full device", "/dev/full", "No space left on device", {}, "88\nnext.ps\n", {"next.ps"}},
      {"a link to a full device", "full.ps", "No space left on device", {}, "", {}},
      {"a regular file cut short", "plot.ps", "File too large. The file was removed", file_size_limit, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fresh_scratch("plot_name_unwritten");
    copy_example("ca533.raw", dir);
    fs::create_symlink("/dev/full", dir / "full.ps");
    const RunResult run = run_release("gralvo25w", dir, kToThePrompt + c.name + "\n" + c.then + "-1\n5\n", {},
                                      c.in_child);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string said = kPrompt + "Can't write " + c.name + ": " + c.reason + ".\n";
    EXPECT_EQ(count_of(run.out, said), 1u) << run.out;
    EXPECT_EQ(count_of(run.out, "Can't write"), 1u) << run.out;
    EXPECT_NE(run.out.find(said + "\n\n             ************ PLOT Options Menu"), std::string::npos) << run.out;
    std::set<std::string> expected = c.files;
    expected.insert({"ca533.raw", "ca533_Gralvo", "full.ps"});
    EXPECT_EQ(files_in(dir), expected);
    EXPECT_TRUE(fs::is_symlink(dir / "full.ps"));
    if (expected.contains("next.ps")) {
      EXPECT_EQ(file_text(dir / "next.ps").substr(0, 4), "%!PS");
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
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
  const pid_t pid = fork_child(
      dir, {{"GRALVO_SCREEN_DEVICE", "null"}},
      [&] {
        const bool moved = ::dup2(to_child[0], 0) == 0 && ::dup2(from_child[1], 1) == 1;
        for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
        return moved;
      },
      [] { return exec_program("gralvo25w"); });
  ASSERT_GE(pid, 0);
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
