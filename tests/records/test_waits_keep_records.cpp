// Before every wait for an answer on the console the files hold every complete record
// written so far, and no part of a record still open: a run ended from
// outside while it waits loses nothing it finished writing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "records/records.hpp"
#include "tests/common/files.hpp"
#include "tests/common/records_in_flight.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;
using testing::file_text;
using testing::RecordsInFlight;
using testing::write_records_leaving_one_open;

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
  };
  static const Layout kRest("('rest')");
  for (const Case& k : cases) {
    ScriptedConsole c(k.answer);
    const RecordsInFlight report = write_records_leaving_one_open(c.io);
    // While the console waits, the answer being read here, the file holds the
    // complete records and nothing of the open one.
    k.run(c.io);
    EXPECT_EQ(file_text(report.file), report.complete) << k.wait;
    c.io.write(16, kRest, {});
    c.io.close(16);
    EXPECT_EQ(file_text(report.file), report.complete + " open rest\n") << k.wait;
  }
}

}  // namespace
}  // namespace gralvo
