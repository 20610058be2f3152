// The run-time error report shows every byte: a control byte in the reason or
// the statement (a NUL would end the text early) is written as \0 or \xNN,
// and both lines always appear whole.
#include <gtest/gtest.h>

#include <string>

#include "records/records.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using namespace std::string_literals;

TEST(ErrorReportBytes, ControlBytesAreShownVisibly) {
  struct Case {
    std::string reason, statement, message;
  };
  for (const Case& k : {
           Case{"Bad integer \"3\0\" for item 1"s, "READ statement on unit 5",
                "? Bad integer \"3\\0\" for item 1\n? READ statement on unit 5\n"},
           Case{"a\tb\rc\x1B\x7F"s, "file \"x\x01y\"", "? a\\x09b\\x0Dc\\x1B\\x7F\n? file \"x\\x01y\"\n"},
           // Bytes of a wider character set are shown as they stand.
           Case{"caf\xC3\xA9 \xAD", "s", "? caf\xC3\xA9 \xAD\n? s\n"},
           // A line end starts a new line of the report.
           Case{"first\nsecond", "s", "? first\n? second\n? s\n"},
       }) {
    const RunEnd end = run_time_error(k.reason, k.statement);
    EXPECT_EQ(end.status, -1);
    EXPECT_EQ(end.message, k.message);
    EXPECT_EQ(end.message.find('\0'), std::string::npos);
  }
}

TEST(ErrorReportBytes, NulInAnAnswer) {
  testing::ScriptedConsole c("3\0\n"s);
  std::int32_t option = 0;
  try {
    c.io.read(kConsole, Layout("(i2)"), {option});
    ADD_FAILURE() << "the run did not end";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.message,
              "? Bad integer \"3\\0\" for item 1 in formatted input\n"
              "? READ statement on unit 5 (standard input)\n");
  }
}

}  // namespace
}  // namespace gralvo
