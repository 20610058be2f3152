/*
 * Helpers for program tests: copying an example into a scratch directory, listing its files,
 * splitting text into lines, and running a release program as a child process. run_release writes
 * the scripted input to .stdin in the directory and forks a child whose console files are .stdin,
 * .stdout and .stderr there. It then waits, reads the two outputs and deletes all three files, so
 * a later files_in lists only what the program left.
 */
#include "scripted_run.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>
#include <stdexcept>

#include "tests/common/child_process.hpp"

namespace gralvo::testing {

namespace fs = std::filesystem;

void copy_example(const std::string& file, const fs::path& dir) {
  fs::copy_file(fs::path(GRALVO_SOURCE_DIR) / "examples" / file, dir / file, fs::copy_options::overwrite_existing);
}

std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

RunResult run_release(const std::string& program, const fs::path& dir, const std::string& input,
                      const std::map<std::string, std::string>& env, const std::function<void()>& in_child) {
  write_file(dir / ".stdin", input);
  std::map<std::string, std::string> child_env{{"GRALVO_SCREEN_DEVICE", "null"}};
  // Entries in env override the default, GRALVO_SCREEN_DEVICE included.
  for (const auto& [key, value] : env) child_env[key] = value;
  const pid_t pid = fork_child(
      dir, child_env, [] { return console_files(".stdin", ".stdout", ".stderr"); },
      [&] {
        if (in_child) in_child();
        return exec_program(program);
      });
  if (pid < 0) throw std::runtime_error("fork failed");
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult result;
  // A child killed by a signal is reported as 128 plus the signal number; a segmentation fault,
  // signal 11, gives 139.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = file_text(dir / ".stdout");
  result.err = file_text(dir / ".stderr");
  fs::remove(dir / ".stdin");
  fs::remove(dir / ".stdout");
  fs::remove(dir / ".stderr");
  return result;
}

}  // namespace gralvo::testing
