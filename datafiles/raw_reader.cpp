/*
 * Reads the decadal raw ring-width layout, one series per call. Each line holds an 8-character id,
 * a 4-digit year and up to ten i6 fields; a series' first line only holds the years left in its
 * decade. readdec reads the id and year, steps back, then rereads each line with a layout for its
 * field count until an end marker, which also sets the divisor for the stored values. line_layout
 * keeps one parsed layout per field count in the reader, so later calls reuse them.
 */
#include "datafiles/raw_reader.hpp"
#include "records/stop_run.hpp"

#include <array>

#include "model/series_store.hpp"
#include "records/internal_record.hpp"

namespace gralvo {

int first_line_count(int year) {
  // Examples: 1987 gives r 7 and 3 fields; -5 gives r -5 and 5 fields; -10 gives r 0 and 10
  // fields.
  const int r = year % 10;  // remainder with the sign of the year
  if (year >= 0) return 10 - r;
  return r == 0 ? 10 : -r;
}

const Layout& RawReader::line_layout(int count) {
  auto it = layouts_.find(count);
  if (it != layouts_.end()) return it->second;
  // The layout text "(12x,  (i6))" with the field count written by "(i2)"
  // into its columns 6-7.
  static const Layout kFieldCount("(i2)");
  std::string text = "(12x,  (i6))";
  // For count 3 "(i2)" writes " 3", giving "(12x, 3(i6))".
  text.replace(5, 2, format_record(kFieldCount, {count}, 2));
  return layouts_.emplace(count, Layout(text)).first->second;
}

void RawReader::readdec(Records& io, Release release, int mx, std::string& id, int& year, int& n, float* x,
                        int unit, int& mark, int& ieof, std::string& title, int iser, std::int32_t* raw) {
  // Any capacity other than kMaxRings stops the run here.
  if (mx != kMaxRings) {  // x and raw are the caller's one-series arrays
    static const Layout kCapacity("(/13x,'In readdec maxval \xAD" " mx: ',2i10)");
    stop_run(io, kCapacity, {kMaxRings, mx},
             is_gralvo24(release) ? kProgrammerPause
                                  : StopClosing::wait(TerminatePrompt::program_indented, ProgrammerLine::indented));
  }

  // Only the first series of a file is preceded by a title line.
  if (iser == 1) {
    static const Layout kTitleLine("(a)");
    if (io.read(unit, kTitleLine, {In::text(title, 80)}, Branch::end) == ReadStatus::end) {
      ieof = 1;
      return;
    }
  }

  static const Layout kFirst("(a8,i4)");
  std::string id_read;
  std::int32_t year_read = 0;
  if (io.read(unit, kFirst, {In::text(id_read, 8), In(year_read)}, Branch::end) == ReadStatus::end) {
    ieof = 1;
    return;
  }
  id = id_read;
  year = year_read;
  // Stepping back lets the field layout reread this line; its "12x" skips the id and year just
  // read.
  io.backspace(unit);
  n = 0;

  int count = first_line_count(year);
  std::array<std::int32_t, 10> field{};
  for (;;) {
    const Layout& layout = line_layout(count);
    std::array<In, 10> items{field[0], field[1], field[2], field[3], field[4],
                             field[5], field[6], field[7], field[8], field[9]};
    const ReadStatus status =
        io.read(unit, layout, std::span<const In>(items.data(), static_cast<std::size_t>(count)), Branch::both);
    if (status == ReadStatus::end) {
      ieof = 1;
      return;
    }
    if (status == ReadStatus::error) {
      // The earlier release says it is terminating and ends at once; the
      // later ones point at the file's format and wait for RETURN.
      io.write_list(kConsole, {" error reading data "});
      if (is_gralvo24(release)) {
        io.write_list(kConsole, {" program terminating "});
        io.stop();
      }
      static const Layout kCheck("(13x,'This should not happen. Check file format and LF')");
      stop_run(io, kCheck, {}, StopClosing::wait(TerminatePrompt::program_indented));
    }
    for (int f = 0; f < count; ++f) {
      const std::int32_t v = field[f];
      // n keeps counting past mx, so values beyond mx are counted but not stored; the division
      // therefore covers only the stored ones.
      if (v == kHundredthsEndMark || v == kThousandthsEndMark) {
        mark = v;
        const auto divisor = static_cast<float>(end_mark_divisor(v));
        const int stored = n < mx ? n : mx;
        for (int j = 0; j < stored; ++j) x[j] /= divisor;
        return;
      }
      ++n;
      if (n <= mx) {
        x[n - 1] = static_cast<float>(v);
        if (raw) raw[n - 1] = v;
      }
    }
    // After the first line, every line of the series holds a full decade of ten fields.
    count = 10;
  }
}

}  // namespace gralvo
