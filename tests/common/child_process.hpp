// A child process of a test: a function, or one of the built programs, run in
// a forked child that works in a folder of its own, with its own environment
// and standard streams.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace gralvo::testing {

// Starts a child process that works in `dir` with `env` applied (an empty
// value removes a variable), lets `streams` put its standard streams in place
// and ends with the status `body` returns (120: `dir` cannot be entered, 121:
// `streams` failed). Output the test still holds in its buffers is written
// first, so the child never writes it again. The child's id; -1 when no child
// could be started.
inline pid_t fork_child(const std::filesystem::path& dir, const std::map<std::string, std::string>& env,
                        const std::function<bool()>& streams, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(dir.c_str()) != 0) ::_exit(120);
  for (const auto& [key, value] : env) {
    if (value.empty()) {
      ::unsetenv(key.c_str());
    } else {
      ::setenv(key.c_str(), value.c_str(), 1);
    }
  }
  if (!streams()) ::_exit(121);
  const int status = body();
  std::fflush(nullptr);
  ::_exit(status);
}

// For `streams`: the files `in`, `out` and `err` of the child's folder as its
// standard input, output and error.
inline bool console_files(const char* in, const char* out, const char* err) {
  return std::freopen(in, "r", stdin) != nullptr && std::freopen(out, "w", stdout) != nullptr &&
         std::freopen(err, "w", stderr) != nullptr;
}

// For `body`: build/apps/<program> in place of the child; 122 when it cannot
// be started.
inline int exec_program(const std::string& program) {
  const std::string exe = std::string(GRALVO_BINARY_DIR) + "/apps/" + program;
  ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
  return 122;
}

// In a child: lowers the file-size limit of the process to `bytes` (its hard
// limit stays as it is), so that a write beyond it fails, or ends a process
// that does not ignore SIGXFSZ.
inline void limit_file_size(rlim_t bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The same, as the set-up a child runs before the program starts.
inline std::function<void()> file_size_limit(rlim_t bytes) {
  return [bytes] { limit_file_size(bytes); };
}

}  // namespace gralvo::testing
