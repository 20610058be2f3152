// The most negative integer an answer can hold, -2147483648, must lead the
// run exactly where -2147483647 does: the same console output, the same exit
// status and the same files. Under the sanitizers a negation or subtraction
// that overflows on it ends the run instead, so the two runs differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

namespace fs = std::filesystem;

struct ExtremeCase {
  const char* name;
  const char* program;
  const char* script;  // standard input; "@" stands for the answer under test
  const char* shows;   // console text showing that the script got where it should
};

// The class count and the spline parameter are answers that the dot-cloud
// display negates or counts down from; the spline and RCS menus take the
// same spline parameter.
constexpr const char* kDrawn = "PLOT APPEARANCE MENU";
constexpr const char* kInTheSort = " In Ranki n < 1.: *****\n";
constexpr const char* kEnded = "Normal termination of program";
const ExtremeCase kCases[] = {
    {"cloud_spline_automatic_classes", "gralvo25w",
     "gp.raw\nt\ngp.pith\n1\n1\n3\na\n1\n50\n50\n300\nt\na\n@\nt\n\n-1\n5\n", kDrawn},
    {"cloud_spline_manual_classes", "gralvo25c",
     "gp.raw\nt\ngp.pith\n1\n1\n3\nm\n2\n1\n50\n51\n120\nt\na\n@\nt\n\n-1\n5\n", kDrawn},
    {"cloud_spline_earlier_release", "gralvo24",
     "gp.raw\nt\ngp.pith\n1\n1\n3\na\n1\n50\n50\n300\nt\na\n@\nt\n\n-1\n5\n", kDrawn},
    {"random_class_count", "gralvo25w", "gp.raw\nt\ngp.pith\n1\n1\n3\nr\n@\n1\n639\n1\n\n", kInTheSort},
    {"random_class_count_earlier_release", "gralvo24", "gp.raw\nt\ngp.pith\n1\n1\n3\nr\n@\n1\n639\n1\n\n",
     kInTheSort},
    {"spline_menu", "gralvo25c", "gp.raw\nt\ngp.pith\n1\n2\n@\n5\n", kEnded},
    {"rcs_menu", "gralvo24", "gp.raw\nt\ngp.pith\n1\n3\n@\n-1\nf\nf\n-1\n5\n", kEnded},
};

struct Outcome {
  RunResult run;
  std::map<std::string, std::string> files;  // every file left in the directory by name
};

Outcome run_with(const ExtremeCase& c, const std::string& answer) {
  const fs::path dir = fresh_scratch(std::string("extreme_") + c.name + answer);
  copy_example("gp.raw", dir);
  copy_example("gp.pith", dir);
  std::string input = c.script;
  input.replace(input.find('@'), 1, answer);
  Outcome outcome{run_release(c.program, dir, input), {}};
  for (const auto& entry : fs::directory_iterator(dir)) {
    outcome.files[entry.path().filename().string()] = file_text(entry.path());
  }
  return outcome;
}

TEST(ExtremeAnswers, MostNegativeIntegerActsAsTheOneAboveIt) {
  for (const ExtremeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome extreme = run_with(c, "-2147483648");
    const Outcome neighbour = run_with(c, "-2147483647");
    EXPECT_EQ(extreme.run.status, neighbour.run.status) << extreme.run.err;
    EXPECT_EQ(extreme.run.err, neighbour.run.err);
    EXPECT_EQ(extreme.run.out, neighbour.run.out);
    EXPECT_EQ(extreme.files, neighbour.files);
    EXPECT_NE(neighbour.run.out.find(c.shows), std::string::npos) << neighbour.run.out;
  }
}

}  // namespace
}  // namespace gralvo::testing
