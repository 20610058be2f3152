// Scripted runs of the release programs. Each case is tests/program/cases/NAME.in:
//   "# ...": one comment line that says what the case establishes (lines
//           starting with "#" before the program line are skipped, never typed)
//   then the program (gralvo25w, gralvo25c or gralvo24) and its expected exit status
//   then sample files from examples/ to copy into the scratch directory (may be empty);
//           the files of NAME.inputs/, when it exists, are copied there too
//   the rest: what is typed on standard input.
// NAME.out holds the expected console output; every file in NAME.files/ must
// be left in the scratch directory with exactly that content. When NAME.err
// exists, standard error must start with its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

namespace fs = std::filesystem;

fs::path cases_dir() { return fs::path(GRALVO_SOURCE_DIR) / "tests" / "program" / "cases"; }

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(cases_dir())) {
    if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A readable first difference between two texts.
std::string first_difference(const std::string& expected, const std::string& actual) {
  const auto e = lines_of(expected), a = lines_of(actual);
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string el = i < e.size() ? e[i] : "<missing>";
    const std::string al = i < a.size() ? a[i] : "<missing>";
    if (el != al) {
      std::ostringstream msg;
      msg << "line " << i + 1 << "\n  expected: [" << el << "]\n  actual:   [" << al << "]";
      return msg.str();
    }
  }
  return "line ends differ";
}

class ScriptedCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptedCase, ConsoleAndFilesAsExpected) {
  const std::string name = GetParam();
  std::istringstream script(file_text(cases_dir() / (name + ".in")));
  std::string header, copies;
  while (std::getline(script, header) && header.starts_with('#')) {
  }
  std::getline(script, copies);
  std::istringstream head(header);
  std::string program;
  int status = 0;
  head >> program >> status;
  const std::string input((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());

  const fs::path dir = fresh_scratch("case_" + name);
  std::istringstream files(copies);
  for (std::string file; files >> file;) copy_example(file, dir);
  const fs::path inputs = cases_dir() / (name + ".inputs");
  if (fs::exists(inputs)) {
    for (const auto& entry : fs::directory_iterator(inputs)) fs::copy_file(entry.path(), dir / entry.path().filename());
  }

  const RunResult run = run_release(program, dir, input);
  EXPECT_EQ(run.status, status) << run.err;
  const std::string expected = file_text(cases_dir() / (name + ".out"));
  EXPECT_EQ(run.out, expected) << first_difference(expected, run.out);
  if (fs::exists(cases_dir() / (name + ".err"))) {
    const std::string err = file_text(cases_dir() / (name + ".err"));
    EXPECT_EQ(run.err.substr(0, err.size()), err);
  }
  const fs::path expected_files = cases_dir() / (name + ".files");
  if (fs::exists(expected_files)) {
    for (const auto& entry : fs::directory_iterator(expected_files)) {
      const fs::path produced = dir / entry.path().filename();
      ASSERT_TRUE(fs::exists(produced)) << produced;
      const std::string want = file_text(entry.path());
      const std::string got = file_text(produced);
      EXPECT_EQ(got, want) << entry.path().filename() << ": " << first_difference(want, got);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogue, ScriptedCase, ::testing::ValuesIn(case_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace gralvo::testing
