// Runs one of the release programs in a scratch directory with a scripted
// standard input and collects what it printed and wrote.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gralvo::testing {

struct RunResult {
  int status = 0;  // exit status (255 for a run-time error report)
  std::string out;
  std::string err;
};

// A fresh, empty scratch directory for test `name`, in the scratch folder of
// this run of the test program (removed when the program ends).
std::filesystem::path scratch_directory(const std::string& name);

// A file in a scratch directory of the running test's own (suite and name),
// created if needed, so that tests running side by side never share files.
std::filesystem::path test_scratch_file(const std::string& file);

// Copies examples/<file> into `dir`.
void copy_example(const std::string& file, const std::filesystem::path& dir);

// Runs build/apps/<program> in `dir` with `input` on standard input.
// GRALVO_SCREEN_DEVICE is set to "null" unless `env` gives it.
RunResult run_program(const std::string& program, const std::filesystem::path& dir, const std::string& input,
                      const std::map<std::string, std::string>& env = {});

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

// Lines of text (without their line ends).
std::vector<std::string> lines_of(const std::string& text);

}  // namespace gralvo::testing
