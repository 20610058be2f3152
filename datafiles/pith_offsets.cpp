/*
 * Asks on the console for the pith-offset file and the layout of its offset fields, then reads
 * that file on the input unit. The file's first record is a title line, kept in the load state and
 * echoed to the console. Each later record gives one offset, stored into series records 1, 2, ...
 * until the end of the file. Both questions repeat until they get a usable answer. More than
 * kMaxSeries offsets ends the run.
 */
#include "datafiles/pith_offsets.hpp"
#include "model/limit_stops.hpp"

#include <cstdint>
#include <memory>

#include "model/units.hpp"
#include "records/console_dialogue.hpp"

namespace gralvo {

namespace {

std::string ask_pith_file_name(Records& io, Release release, const LoadState& state) {
  static const Layout kNameQuestion[] = {
      Layout("(/1x,'Enter the name of the pith offset file for these measurements.')"),
      Layout("(1x,'WARNING: the order of pith offset information must follow')"),
  };
  static const Layout kRawFileOrder("(1x,'the order of the records in the raw ring width file > ',a)");
  static const Layout kPrompt("(//1x,'Enter pith offset file name : ',$)");
  static const Layout kName("(a)");
  static const Layout kNotFound("(//1x,'File > ',a,' < not found')");
  static const Layout kAgain("(1x,'Please enter a new file name or terminate the program')");
  std::string name;
  for (;;) {
    write_lines(io, kNameQuestion);
    io.write(kConsole, kRawFileOrder, {state.raw_file_name});
    io.write(kConsole, kPrompt, {});
    io.read(kConsole, kName, {In::text(name, 40)});
    // In Gralvo24 any typed name is accepted without checking that the file exists; otherwise the
    // question repeats until a file of that name exists.
    if (is_gralvo24(release) || io.exists(name)) return name;
    io.write(kConsole, kNotFound, {name});
    io.write(kConsole, kAgain, {});
  }
}

// The answers of the menu that asks how the offsets are read.
enum class OffsetMethodOption : std::int32_t {
  single_column = 1,
  user_format = 2,
};

std::string ask_offset_format(Records& io, Release release) {
  static const Layout kMethod("(1x,'Select method to read only the offset information.')");
  static const Layout kSingle("(/1x,'Single column offset ie. [i4]',t34,'[1]')");
  static const Layout kSingle24("(/1x,'Single column offset ie. integer*4',t34,'[1]')");
  static const Layout kUser("(1x,'User defined fortran format',t34,'[2]')");
  static const Layout kOption("(1x,'Enter option number',t32,' : ',$)");
  static const Layout kAnswer("(i2)");
  static const Layout kFormatQuestion[] = {
      Layout("(/1x,'Enter format to read just the ')"),
      Layout("(1x,'offset values (within parentheses)')"),
      Layout("(1x,'[e.g.,(2x,i3)]',t33,': ',$)"),
  };
  static const Layout kFormat("(a)");
  static const Layout kRange("(/1x,'Please enter a value between 1 and 2 ')");
  for (;;) {
    write_lines(io, {&kMethod, is_gralvo24(release) ? &kSingle24 : &kSingle, &kUser, &kOption});
    std::int32_t answer = 0;
    io.read(kConsole, kAnswer, {answer});
    // An answer other than 1 or 2 matches neither option below, so it shows the range message,
    // pauses and asks again.
    const auto method = static_cast<OffsetMethodOption>(answer);
    // Option 1 is the fixed layout "(i4)": one integer in columns 1-4 of each record.
    if (method == OffsetMethodOption::single_column) return "(i4)";
    if (method == OffsetMethodOption::user_format) {
      write_lines(io, kFormatQuestion);
      std::string format;
      io.read(kConsole, kFormat, {In::text(format, 40)});
      // The typed text is returned as it stands; it becomes a Layout only when read_pith_offsets
      // reads the first offset.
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

  io.open(kInputUnit, pith_file_name, OpenOptions{.status = FileStatus::old_file, .read_only = true});
  static const Layout kTitleLine("(a)");
  io.read(kInputUnit, kTitleLine, {In::text(state.title_line, 80)});
  static const Layout kReading("(/1x,'Reading offset file: ',a)");
  static const Layout kTitle("(/1x,'Title Line: ',a)");
  io.write(kConsole, kReading, {pith_file_name});
  io.write(kConsole, kTitle, {state.title_line});

  // The typed layout is interpreted when the first offset is read.
  std::unique_ptr<Layout> layout;
  for (int i = 1;; ++i) {
    if (!layout) layout = std::make_unique<Layout>(offset_format);
    std::int32_t offset = 0;
    // Reaching the end of the file is the normal way out, so the number of offsets read is simply
    // the last i minus one.
    if (io.read(kInputUnit, *layout, {offset}, Branch::end) == ReadStatus::end) return;
    // The check follows a successful read, so a file of exactly kMaxSeries offsets is accepted;
    // only reading offset kMaxSeries+1 ends the run.
    if (i > kMaxSeries) {
      static const Layout kTooManyOffsets("(13x,'The number of series offsets ',i7,' exceeds')");
      static const Layout kAllowed("(13x,'the maximum allowed. ',i7,' Program Terminating...')");
      io.close(kReportUnit);  // not open yet: closing it does nothing
      io.write(kConsole, kTooManyOffsets, {i});
      io.write(kConsole, kAllowed, {kMaxSeries});
      fatal_dimension_violation(io);
    }
    // Series records are numbered from 1, matching the order of the raw ring-width file.
    store.record(i).pith_offset = offset;
  }
}

}  // namespace gralvo
