// A drawing waits in PLplot (the screen window waits in plend for its page to
// be advanced) outside the record service: before PLplot starts the page and
// before it ends it, the files hold every complete record written so far and
// nothing of a record still open, so a run ended during the wait loses
// nothing it finished writing.
#include <gtest/gtest.h>

#include <string>

#include "displays/display_cycle.hpp"
#include "displays/plot_style.hpp"
#include "displays/screen_device.hpp"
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

TEST(DrawingKeepsRecords, FilesHoldCompleteRecordsWhilePlplotHasThePage) {
  static const Layout kLine("(1x,'class ',i3)");
  ScriptedConsole c;
  const RecordsInFlight report = write_records_leaving_one_open(c.io);

  ScreenDevice screen;
  std::string plotdev = "null";  // PLplot's device that draws nothing
  std::string while_drawing;
  draw_two_panels(c.io, Release::gralvo25w, screen, plotdev, PlotStyle{}, [&] {
    while_drawing = file_text(report.file);
    // A record ended while the page is drawn reaches the file before plend.
    c.io.write(16, kLine, {301});
  });
  EXPECT_EQ(while_drawing, report.complete);
  EXPECT_EQ(file_text(report.file), report.complete + " open  class 301\n");
  EXPECT_EQ(c.out(), "");
}

}  // namespace
}  // namespace gralvo
