// Runs one of the release programs in a scratch directory with a scripted
// standard input and collects what it printed and wrote.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"

namespace gralvo::testing {

struct RunResult {
  int status = 0;  // exit status (255 for a run-time error report)
  std::string out;
  std::string err;
};

// The three programs, each with the report file a run on ca533.raw writes.
struct ReleaseProgram {
  const char* name;
  const char* report;
};
inline constexpr ReleaseProgram kReleasePrograms[] = {
    {"gralvo25w", "ca533_Gralvo"}, {"gralvo25c", "ca533_Gralvo"}, {"gralvo24", "ca533_VARD"}};

// What a run that meets the end of its input at a console question writes on
// standard error.
inline const std::string kEndOfInputReport = "? End of input\n? READ statement on unit 5 (standard input)\n";

// Copies examples/<file> into `dir`.
void copy_example(const std::string& file, const std::filesystem::path& dir);

// Runs build/apps/<program> in `dir` with `input` on standard input.
// GRALVO_SCREEN_DEVICE is set to "null" unless `env` gives it; `env` sets
// variables, an empty value removes one. `in_child`, when given, runs in the
// child just before the program starts (to set a resource limit, say).
RunResult run_release(const std::string& program, const std::filesystem::path& dir, const std::string& input,
                      const std::map<std::string, std::string>& env = {},
                      const std::function<void()>& in_child = {});

// The names of the files in `dir`.
std::set<std::string> files_in(const std::filesystem::path& dir);

// Lines of text (without their line ends).
std::vector<std::string> lines_of(const std::string& text);

}  // namespace gralvo::testing
