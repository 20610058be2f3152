// Runs the aligned-series display in a child process on the real standard
// input and output (PLplot reads the PostScript file name from standard input
// and the X11 device needs a display of its own), over the series of an
// example raw file.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "displays/aligned_series_display.hpp"
#include "tests/common/child_process.hpp"
#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"
#include "tests/common/series_fixture.hpp"

namespace gralvo::testing {

// A fresh scratch directory for one test, apart from every other test's (the
// running test's name is part of it) and from every other run's.
inline std::filesystem::path display_scratch(const std::string& name) {
  return fresh_scratch("displays_" + running_test_name() + "_" + name);
}

// Returned by value from its start functions as a temporary; never copied (its
// destructor ends the child).
struct DisplayChild {
  pid_t pid = -1;
  std::filesystem::path dir;
  std::FILE* console = nullptr;  // the child's standard input when typed as it runs
  std::string failure;           // why no child could be started

  DisplayChild(pid_t child, std::filesystem::path where, std::FILE* typed, std::string why = "")
      : pid(child), dir(std::move(where)), console(typed), failure(std::move(why)) {}
  DisplayChild(const DisplayChild&) = delete;
  DisplayChild& operator=(const DisplayChild&) = delete;

  // Types answers on the child's standard input.
  void type(const std::string& text) {
    if (!console) return;
    std::fputs(text.c_str(), console);
    std::fflush(console);
  }

  // Whether the child has ended (it is not reaped here).
  bool ended() const {
    siginfo_t info{};
    return pid <= 0 || waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == pid;
  }

  // The console text written so far, and the child's standard error.
  std::string out() const { return file_text(dir / "console.out"); }
  std::string err() const { return failure + file_text(dir / "console.err"); }

  // What a failure message shows of the child.
  std::string report() const { return "console:\n" + out() + "\nstandard error:\n" + err(); }

  // Whether every thread of the child is asleep (waiting for input or an
  // event, not drawing); false once it has ended.
  bool asleep() const {
    if (pid <= 0) return false;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      const std::string stat = file_text(task.path() / "stat");
      const auto close = stat.rfind(')');
      if (close == std::string::npos || close + 2 >= stat.size()) return false;
      if (stat[close + 2] != 'S') return false;
      any = true;
    }
    return any;
  }

  // Waits for the child to end; kills it after `seconds`. Returns its exit
  // status, or -1 when it had to be killed.
  int wait(int seconds) {
    if (console) {
      std::fclose(console);
      console = nullptr;
    }
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~DisplayChild() {
    if (pid > 0) wait(0);
  }

};

// Starts a child process working in `dir`, with `env` applied (an empty value
// removes a variable) and its standard streams on dir/console.in, .out and
// .err. With `input` the answers are written up front; without, console.in is
// a pipe that the returned object types into as the child runs. The child
// runs `body` and ends with the status it returns.
template <class Body>
inline DisplayChild start_child(const std::filesystem::path& dir, const std::optional<std::string>& input,
                                const std::map<std::string, std::string>& env, Body body) {
  const auto script = dir / "console.in";
  if (input) {
    std::ofstream out(script, std::ios::binary);
    out << *input;
  } else if (mkfifo(script.c_str(), 0600) != 0) {
    return DisplayChild(-1, dir, nullptr, "cannot make the console pipe " + script.string() + "\n");
  }
  const pid_t pid =
      fork_child(dir, env, [] { return console_files("console.in", "console.out", "console.err"); }, body);
  if (pid < 0) return DisplayChild(-1, dir, nullptr, "fork failed\n");
  // Returned as a temporary: the object that waits for the child is never copied.
  // The pipe is opened for reading and writing, which never waits for the
  // other end: a child that ends before it opens its input cannot hang the test.
  std::FILE* typed = nullptr;
  if (!input) {
    const int fd = ::open(script.c_str(), O_RDWR | O_CLOEXEC);
    typed = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  }
  return DisplayChild(pid, dir, typed);
}

// Starts build/apps/<program> in `dir` with its answers typed as it runs.
inline DisplayChild start_program(const std::filesystem::path& dir, const std::string& program,
                                  const std::map<std::string, std::string>& env) {
  return start_child(dir, std::nullopt, env, [&program] { return exec_program(program); });
}

// Starts the display over examples/<raw_file> in `dir` in plot mode
// `plotmode` with variable `ivar` (answers as for start_child). Exit status 0
// after the menu's return, 3 when the run ended early.
inline DisplayChild start_display(const std::filesystem::path& dir, const std::string& raw_file, int plotmode,
                                  int ivar, const std::optional<std::string>& input,
                                  const std::map<std::string, std::string>& env,
                                  Release release = Release::gralvo25w) {
  return start_child(dir, input, env, [&] {
    try {
      Records io(stdin, stdout, stderr);
      SeriesFixture data;
      data.load(io, std::string(GRALVO_SOURCE_DIR) + "/examples/" + raw_file);
      data.state.raw_file_name = (raw_file + std::string(40, ' ')).substr(0, 40);
      data.state.ivar = ivar;
      data.state.menu_option = plotmode;
      std::vector<float> y(kMaxRings), x(kMaxRings);
      ScreenDevice screen;
      AlignedSeriesDisplay display(io, release, screen);
      display.run(data.store, data.state, y.data(), x.data());
    } catch (const RunEnd& end) {
      std::fprintf(stderr, "%s\n", end.message.c_str());
      return 3;
    }
    return 0;
  });
}

// A picture read from a binary PPM file (P6, maxval 255).
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  static Picture read_ppm(const std::filesystem::path& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    // Header fields are separated by white space; a '#' starts a comment.
    auto field = [&in]() {
      std::string word;
      while (in >> word && word[0] == '#') {
        std::string rest;
        std::getline(in, rest);
      }
      return word;
    };
    const std::string magic = field();
    p.width = std::atoi(field().c_str());
    p.height = std::atoi(field().c_str());
    const int maxval = std::atoi(field().c_str());
    in.get();
    if (magic != "P6" || maxval != 255) return Picture{};
    p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    return p;
  }

  std::size_t pixels() const { return rgb.size() / 3; }
  // Pixels that differ from the colour of the first pixel (the background).
  std::size_t drawn() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < pixels(); ++i) {
      if (rgb[3 * i] != rgb[0] || rgb[3 * i + 1] != rgb[1] || rgb[3 * i + 2] != rgb[2]) ++n;
    }
    return n;
  }
  // Pixels clearly coloured (not grey).
  std::size_t coloured() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < pixels(); ++i) {
      const int r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
      if (std::max({r, g, b}) - std::min({r, g, b}) > 96) ++n;
    }
    return n;
  }
};

// Counts pixels close to a colour.
inline std::size_t near(const Picture& p, int r, int g, int b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < p.pixels(); ++i) {
    if (std::abs(p.rgb[3 * i] - r) < 40 && std::abs(p.rgb[3 * i + 1] - g) < 40 &&
        std::abs(p.rgb[3 * i + 2] - b) < 40) {
      ++n;
    }
  }
  return n;
}

// Runs a shell command; its exit status.
inline int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace gralvo::testing
