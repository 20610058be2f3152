// Before every wait for an answer the files hold every complete record
// written so far, and no part of a record still open: a run ended from
// outside while it waits loses nothing it finished writing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "records/records.hpp"
#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;
using testing::file_text;
using testing::test_scratch_file;

TEST(WaitsKeepRecords, FilesHoldCompleteRecordsDuringEachWait) {
  struct Case {
    const char* wait;
    const char* answer;
    std::function<void(Records&)> run;
  };
  static const Layout kI2("(i2)");
  const Case cases[] = {
      {"formatted read", "1\n", [](Records& io) { std::int32_t v = 0; io.read(kConsole, kI2, {v}); }},
      {"list-directed read", "1\n", [](Records& io) { std::int32_t v = 0; io.read_list(kConsole, {v}); }},
      {"pause", "\n", [](Records& io) { io.pause(" Hit RETURN"); }},
      {"file name asked", "/dev/null\n", [](Records& io) { io.open_unnamed(18, {}); }},
      {"plot window", "", [](Records&) { flush_before_outside_wait(); }},
  };
  static const Layout kLine("(1x,'class ',i3)");
  static const Layout kOpen("(1x,'open ',$)");
  static const Layout kRest("('rest')");
  for (const Case& k : cases) {
    ScriptedConsole c(k.answer);
    const auto report = test_scratch_file("report");
    c.io.open(16, report.string(), {});
    std::string expected;
    for (int i = 1; i <= 300; ++i) {  // more than one buffer of the stream
      c.io.write(16, kLine, {i});
      expected += format_record(kLine, {i}) + "\n";
    }
    c.io.write(16, kOpen, {});
    // While the console waits, the answer being read here, the file holds the
    // complete records and nothing of the open one.
    k.run(c.io);
    EXPECT_EQ(file_text(report), expected) << k.wait;
    c.io.write(16, kRest, {});
    c.io.close(16);
    EXPECT_EQ(file_text(report), expected + " open rest\n") << k.wait;
  }
}

}  // namespace
}  // namespace gralvo
