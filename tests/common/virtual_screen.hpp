// An X server of a test's own (Xvfb on a free display number) with the
// helpers a test needs to find a PLplot window, photograph it and advance its
// page with RETURN; and WindowRun, which owns the server and the child process
// drawing on it for every real-window test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "tests/common/child_display.hpp"

namespace gralvo::testing {

// An Xvfb server on a display number it chooses itself.
class VirtualScreen {
 public:
  // Starts the server and waits until clients can connect; a server that
  // cannot be reached is replaced, up to three times.
  VirtualScreen() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      start();
      if (!display_.empty() && reachable()) return;
      stop();
    }
  }
  ~VirtualScreen() { stop(); }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  const std::string& display() const { return display_; }

  // A command run against this display; its first output line.
  std::string query(const std::string& command) const {
    const std::string full = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
    std::string text;
    if (FILE* p = popen(full.c_str(), "r")) {
      char buffer[256];
      if (std::fgets(buffer, sizeof buffer, p)) text = buffer;
      pclose(p);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }
  int run(const std::string& command) const {
    return shell("DISPLAY=" + display_ + " " + command + " >/dev/null 2>&1");
  }

  // The id of the visible PLplot window, waiting up to `seconds` for one, or
  // until `give_up` says no window will come.
  std::string plot_window(int seconds, const std::function<bool()>& give_up = {}) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string id = query("xdotool search --onlyvisible --name PLplot");
      if (!id.empty()) return id;
      if (give_up && give_up()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  bool exists(const std::string& window) const { return run("xwininfo -id " + window) == 0; }

  // A screenshot of the window once the page is complete: PLplot waits for
  // the user then, so the drawing process is asleep (`waiting`, when given)
  // and the window no longer changes.
  Picture screenshot(const std::string& window, const std::filesystem::path& png,
                     const std::function<bool()>& waiting = {}) const {
    Picture last;
    for (int attempt = 0; attempt < 150; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const bool asleep = !waiting || waiting();
      const std::filesystem::path ppm = png.string() + ".ppm";
      if (run("import -window " + window + " -depth 8 ppm:'" + ppm.string() + "'") != 0) continue;
      Picture now = Picture::read_ppm(ppm);
      std::filesystem::remove(ppm);
      if (asleep && now.drawn() > 0 && now.rgb == last.rgb) {
        run("import -window " + window + " '" + png.string() + "'");
        return now;
      }
      last = std::move(now);
    }
    return last;
  }

  // Presses RETURN in the plot window until PLplot closes it (a key sent
  // just after the window has taken the focus may be lost, so it repeats).
  bool advance(const std::string& window) const {
    for (int attempt = 0; attempt < 50 && exists(window); ++attempt) {
      run("xdotool windowfocus " + window);
      run("xdotool key Return");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return !exists(window);
  }

 private:
  void start() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int devnull = ::open("/dev/null", O_RDWR);
      dup2(devnull, 0);
      dup2(devnull, 1);
      dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: by default the server resets whenever its last client
      // leaves (the readiness check below is one), and refuses connections
      // while it does, which a program starting at that moment meets as
      // "Can't open display". The number is written to the pipe once the
      // server listens.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }

  bool reachable() const {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (run("xwininfo -root") == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    display_.clear();
  }

  pid_t pid_ = -1;
  std::string display_;
};

// One real-window test run: an X server of its own and the child process that
// draws on it, started in a fresh scratch directory. Starting gives the child
// a fresh server and a fresh directory again (up to three attempts) when it
// could not open its display; every wait for a window gives up as soon as the
// child has ended; report() holds the child's console and standard error.
class WindowRun {
 public:
  // Starts the child in `dir` with `env` (which names the display).
  using Start = std::function<DisplayChild*(const std::filesystem::path& dir,
                                            const std::map<std::string, std::string>& env)>;

  // Starts the child and waits up to `seconds` for its first plot window.
  WindowRun(const std::string& name, const Start& start, int seconds = 120) {
    for (int attempt = 1; attempt <= 3 && first_.empty(); ++attempt) {
      child_.reset();
      screen_.reset();
      screen_ = std::make_unique<VirtualScreen>();
      if (screen_->display().empty()) {
        problem_ = "Xvfb did not start or accept clients\n";
        continue;
      }
      dir_ = display_scratch(name + "_attempt" + std::to_string(attempt));
      child_.reset(start(dir_, {{"DISPLAY", screen_->display()}, {"GRALVO_SCREEN_DEVICE", ""}}));
      first_ = next_window(seconds);
      if (first_.empty() && child_->err().find("Can't open display") == std::string::npos) break;
    }
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // The first plot window ("" when none came).
  const std::string& first_window() const { return first_; }

  // The next visible plot window, waiting up to `seconds`; "" when none came
  // or the child ended.
  std::string next_window(int seconds = 120) const {
    if (!child_) return "";
    return screen_->plot_window(seconds, [this] { return child_->ended(); });
  }

  // The window's complete page, saved as `file` in the run's directory.
  Picture screenshot(const std::string& window, const std::string& file) const {
    return screen_->screenshot(window, dir_ / file, [this] { return child_->asleep(); });
  }

  bool advance(const std::string& window) const { return screen_->advance(window); }
  void type(const std::string& text) { child_->type(text); }
  // The child's exit status, waiting up to `seconds` (-1: it had to be killed).
  int finish(int seconds = 120) { return child_ ? child_->wait(seconds) : -1; }
  bool ended() const { return !child_ || child_->ended(); }
  // Sends `sig` to the child (it is reaped by finish()).
  void send(int sig) const {
    if (child_ && child_->pid > 0) kill(child_->pid, sig);
  }

  std::string out() const { return child_ ? child_->out() : ""; }
  std::string report() const { return problem_ + (child_ ? child_->report() : std::string()); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::unique_ptr<VirtualScreen> screen_;
  std::unique_ptr<DisplayChild> child_;  // ended before its server
  std::filesystem::path dir_;
  std::string first_;
  std::string problem_;
};

// Whether a program is on the PATH.
inline bool installed(const char* program) {
  return shell(std::string("command -v ") + program + " >/dev/null 2>&1") == 0;
}

}  // namespace gralvo::testing
