#include "scripted_run.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace gralvo::testing {

namespace fs = std::filesystem;

void copy_example(const std::string& file, const fs::path& dir) {
  fs::copy_file(fs::path(GRALVO_SOURCE_DIR) / "examples" / file, dir / file, fs::copy_options::overwrite_existing);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

RunResult run_release(const std::string& program, const fs::path& dir, const std::string& input,
                      const std::map<std::string, std::string>& env, const std::function<void()>& in_child) {
  const fs::path exe = fs::path(GRALVO_BINARY_DIR) / "apps" / program;
  write_file(dir / ".stdin", input);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    setenv("GRALVO_SCREEN_DEVICE", "null", 1);
    for (const auto& [key, value] : env) {
      if (value.empty()) {
        unsetenv(key.c_str());
      } else {
        setenv(key.c_str(), value.c_str(), 1);
      }
    }
    if (!freopen(".stdin", "r", stdin) || !freopen(".stdout", "w", stdout) || !freopen(".stderr", "w", stderr)) {
      _exit(121);
    }
    if (in_child) in_child();
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(122);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = file_text(dir / ".stdout");
  result.err = file_text(dir / ".stderr");
  fs::remove(dir / ".stdin");
  fs::remove(dir / ".stdout");
  fs::remove(dir / ".stderr");
  return result;
}

}  // namespace gralvo::testing
