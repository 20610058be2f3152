// Raw and pith-offset records whose number fields hold a byte no number
// holds (a tab, a NUL): the run ends with the reader's own message or with
// the run-time error report, whose two lines show the byte and appear whole.
#include <gtest/gtest.h>

#include <string>

#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

using namespace std::string_literals;

struct Case {
  const char* name;
  std::string file;  // written into the scratch directory
  std::string text;
  std::string typed;
  int status;
  std::string err;      // standard error, exactly
  std::string console;  // the end of the console text
};

void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

class UnreadableField : public ::testing::TestWithParam<Case> {};

TEST_P(UnreadableField, EndsTheRunWithItsMessage) {
  const Case& k = GetParam();
  const auto dir = fresh_scratch("unreadable_field_"s + k.name);
  copy_example("gp.raw", dir);
  write_file(dir / k.file, k.text);
  const RunResult r = run_release("gralvo25w", dir, k.typed);
  EXPECT_EQ(r.status, k.status);
  EXPECT_EQ(r.err, k.err);
  ASSERT_GE(r.out.size(), k.console.size());
  EXPECT_EQ(r.out.substr(r.out.size() - k.console.size()), k.console);
}

const std::string kReportedLoad = "\n Processing file bad.raw                                 \n";

INSTANTIATE_TEST_SUITE_P(
    TabsAndNuls, UnreadableField,
    ::testing::Values(
        // A tab in the year of a first line: "19<TAB>0" is no year 190.
        Case{"TabInYear", "bad.raw", "title\nT1      19\t0    10    20   999\n", "bad.raw\nf\n1\n", 255,
             "? Bad integer \"19\\x090\" for item 2 in formatted input\n"
             "? READ statement on unit 14 (file \"bad.raw\")\n",
             kReportedLoad},
        // A tab in a value field: the value line cannot be read.
        Case{"TabInValue", "bad.raw", "title\nT1      1990\t  10    20   999\n", "bad.raw\nf\n1\n\n", 0, "",
             kReportedLoad +
                 "  error reading data \n"
                 "             This should not happen. Check file format and LF\n"
                 "             Hit RETURN to Terminate program : \n"},
        // A NUL in columns 9-12: both lines of the report, the NUL shown.
        Case{"NulInYear", "bad.raw", "title\nT1      \0"s "193    10    20   999\n", "bad.raw\nf\n1\n", 255,
             "? Bad integer \"\\0193\" for item 2 in formatted input\n"
             "? READ statement on unit 14 (file \"bad.raw\")\n",
             kReportedLoad},
        // A pith offset read with "(i4)" from "<TAB>78".
        Case{"TabInPithOffset", "bad.pith", "pith title\n\t78\n", "gp.raw\nt\nbad.pith\n1\n1\n", 255,
             "? Bad integer \"\\x0978\" for item 1 in formatted input\n"
             "? READ statement on unit 14 (file \"bad.pith\")\n",
             " Title Line: pith title" + std::string(70, ' ') + "\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gralvo::testing
