#include "datafiles/pith_offsets.hpp"
#include "model/limit_stops.hpp"

#include <memory>

#include "model/units.hpp"
#include "records/console_dialogue.hpp"

namespace gralvo {

namespace {

std::string ask_pith_file_name(Records& io, Release release, const LoadState& state) {
  static const Layout kName1("(/1x,'Enter the name of the pith offset file for these measurements.')");
  static const Layout kName2("(1x,'WARNING: the order of pith offset information must follow')");
  static const Layout kName3("(1x,'the order of the records in the raw ring width file > ',a)");
  static const Layout kPrompt("(//1x,'Enter pith offset file name : ',$)");
  static const Layout kA("(a)");
  static const Layout kNotFound("(//1x,'File > ',a,' < not found')");
  static const Layout kAgain("(1x,'Please enter a new file name or terminate the program')");
  std::string name;
  for (;;) {
    io.write(kConsole, kName1, {});
    io.write(kConsole, kName2, {});
    io.write(kConsole, kName3, {state.raw_file_name});
    io.write(kConsole, kPrompt, {});
    io.read(kConsole, kA, {In::text(name, 40)});
    if (is_gralvo24(release) || io.exists(name)) return name;
    io.write(kConsole, kNotFound, {name});
    io.write(kConsole, kAgain, {});
  }
}

std::string ask_offset_format(Records& io, Release release) {
  static const Layout kMethod("(1x,'Select method to read only the offset information.')");
  static const Layout kSingle("(/1x,'Single column offset ie. [i4]',t34,'[1]')");
  static const Layout kSingle24("(/1x,'Single column offset ie. integer*4',t34,'[1]')");
  static const Layout kUser("(1x,'User defined fortran format',t34,'[2]')");
  static const Layout kOption("(1x,'Enter option number',t32,' : ',$)");
  static const Layout kI2("(i2)");
  static const Layout kFormat1("(/1x,'Enter format to read just the ')");
  static const Layout kFormat2("(1x,'offset values (within parentheses)')");
  static const Layout kFormat3("(1x,'[e.g.,(2x,i3)]',t33,': ',$)");
  static const Layout kA("(a)");
  static const Layout kRange("(/1x,'Please enter a value between 1 and 2 ')");
  for (;;) {
    write_lines(io, {&kMethod, is_gralvo24(release) ? &kSingle24 : &kSingle, &kUser, &kOption});
    std::int32_t method = 0;
    io.read(kConsole, kI2, {method});
    if (method == 1) return "(i4)";
    if (method == 2) {
      write_lines(io, {&kFormat1, &kFormat2, &kFormat3});
      std::string format;
      io.read(kConsole, kA, {In::text(format, 40)});
      return format;
    }
    io.write(kConsole, kRange, {});
    io.pause(" Hit RETURN and try again.");
  }
}

}  // namespace

void read_pith_offsets(Records& io, Release release, SeriesStore& store, LoadState& state) {
  const std::string pith_file_name = ask_pith_file_name(io, release, state);
  const std::string offset_format = ask_offset_format(io, release);

  io.open(kInputUnit, pith_file_name, {FileStatus::old_file, true, 0});
  static const Layout kA("(a)");
  io.read(kInputUnit, kA, {In::text(state.title_line, 80)});
  static const Layout kReading("(/1x,'Reading offset file: ',a)");
  static const Layout kTitle("(/1x,'Title Line: ',a)");
  io.write(kConsole, kReading, {pith_file_name});
  io.write(kConsole, kTitle, {state.title_line});

  // The typed layout is interpreted when the first offset is read.
  std::unique_ptr<Layout> layout;
  for (int i = 1;; ++i) {
    if (!layout) layout = std::make_unique<Layout>(offset_format);
    std::int32_t offset = 0;
    if (io.read(kInputUnit, *layout, {offset}, Branch::end) == ReadStatus::end) return;
    if (i > kMaxSeries) {
      static const Layout k1("(13x,'The number of series offsets ',i7,' exceeds')");
      static const Layout k2("(13x,'the maximum allowed. ',i7,' Program Terminating...')");
      io.close(kReportUnit);  // not open yet: closing it does nothing
      io.write(kConsole, k1, {i});
      io.write(kConsole, k2, {kMaxSeries});
      fatal_dimension_violation(io);
    }
    store.record(i).pith_offset = offset;
  }
}

}  // namespace gralvo
