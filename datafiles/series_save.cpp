#include "datafiles/series_save.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/units.hpp"
#include "records/console_dialogue.hpp"
#include "records/internal_record.hpp"
#include "records/rounding.hpp"

namespace gralvo {

namespace {

constexpr int kLineLength = 73;
constexpr int kEntriesPerLine = 10;

}  // namespace

void writeinc(Records& io, const float* x, int year, int unit, std::string_view id, int n, int mark) {
  static const Layout kLine("(a8,i4,10(i6))");
  static const Layout kPadded("(73(a1))");

  // The entries: the values in file units, then the end marker. The table
  // holds a full series of kMaxRings values and its marker.
  std::array<int, kMaxRings + 1> entry{};
  n = std::clamp(n, 0, kMaxRings);
  const auto scale = static_cast<float>(mark == kThousandthsEndMark ? kThousandthsDivisor : kHundredthsDivisor);
  for (int i = 0; i < n; ++i) {
    const float units = x[i] * scale;
    // A value too large for an int is held inside its range, so that it shows
    // as asterisks like any other entry too wide for its field instead of
    // wrapping round to a small, wrong entry.
    entry[i] = nearest_int_held(units);
    // An entry of kHundredthsEndMark would read back as the end of the
    // series; it is written one lower.
    if (entry[i] == kHundredthsEndMark) entry[i] = kHundredthsEndMark - 1;
  }
  entry[n] = mark;
  const int total = n + 1;

  std::vector<Out> items;
  items.reserve(2 + kEntriesPerLine + kMaxRings);
  auto line_items = [&](int line_year, int from, int count) {
    items.assign({Out(id), Out(line_year)});
    for (int i = from; i < from + count; ++i) items.emplace_back(entry[i]);
  };

  // Continuation lines are formatted into a buffer of kLineLength characters
  // and written character by character, blanks after the last entry included.
  std::vector<Out> characters;
  characters.reserve(kLineLength);

  // The first line runs up to the next decade boundary.
  const int first_count = 10 - year % 10;
  int done = std::min(total, first_count);
  line_items(year, 0, done);
  io.write(unit, kLine, std::span<const Out>(items));

  year += first_count;
  while (done < total) {
    const int count = std::min(kEntriesPerLine, total - done);
    line_items(year, done, count);
    const std::string buffer = format_record(kLine, std::span<const Out>(items), kLineLength);
    characters.clear();
    for (std::size_t c = 0; c < buffer.size(); ++c) characters.emplace_back(std::string_view(buffer).substr(c, 1));
    io.write(unit, kPadded, std::span<const Out>(characters));
    done += count;
    year += kEntriesPerLine;
  }
}

namespace {

// The selections of the SAVE Data Options menu.
enum class SeriesSaveOption : int {
  decade = 1,  // every series in the decade layout
  column = 2,  // the series side by side in columns with the sample depth
  back = 3,    // RETURN to the PLOT menu
};

const char* save_file_name(SeriesSaveOption selection, int save_mode) {
  const bool by_age = save_mode == SeriesRecord::kFirstAgeField;
  if (selection == SeriesSaveOption::decade) return by_age ? "AgeAligned.raw.DEC" : "Xdated.raw.DEC";
  return by_age ? "AgeAligned.raw.INC" : "Xdated.raw.INC";
}

// The last position a series covers, paired with its first (field save_mode).
int last_field(int save_mode) {
  return save_mode == SeriesRecord::kFirstAgeField ? SeriesRecord::kLastAgeField : SeriesRecord::kLastYearField;
}

void write_decade_file(Records& io, const SeriesStore& store, const LoadState& state, float* work,
                       int save_mode) {
  for (int k = 1; k <= state.series_count; ++k) {
    const SeriesRecord& r = store.record(k);
    const int n = std::clamp(r.ring_count, 0, kMaxRings);
    for (int j = 0; j < n; ++j) work[j] = store.value(k, r.first_index + j);
    const int mark = r.unit_divisor == kHundredthsDivisor ? kHundredthsEndMark : kThousandthsEndMark;
    writeinc(io, work, r.field(save_mode), kSeriesSaveUnit, state.series_ids[k], r.ring_count, mark);
  }
}

void write_column_file(Records& io, const SeriesStore& store, const LoadState& state, int save_mode) {
  static const Layout kAgeHeader("(1x,'AGE         N   ',21000(a9))");
  static const Layout kYearHeader("(1x,'YEAR        N   ',21000(a9))");
  static const Layout kRow("(1x,i4,i10,21000(1x,f8.3))");

  const int count = state.series_count;
  const bool by_age = save_mode == SeriesRecord::kFirstAgeField;
  std::vector<Out> items;
  items.reserve(static_cast<std::size_t>(std::max(count, 0)) + 2);
  for (int k = 1; k <= count; ++k) items.emplace_back(state.series_ids[k]);
  io.write(kSeriesSaveUnit, by_age ? kAgeHeader : kYearHeader, std::span<const Out>(items));

  const int first = by_age ? state.agemin : state.iyrfirst;
  const int last = by_age ? state.agemax : state.iyrlast;
  const auto& depth = by_age ? state.depth_by_age : state.depth_by_year;
  for (int t = first; t <= last; ++t) {
    const bool indexed = t >= 0 && t < static_cast<int>(depth.size());
    items.assign({Out(t), Out(indexed ? depth[t] : 0)});
    for (int k = 1; k <= count; ++k) {
      const SeriesRecord& r = store.record(k);
      const int lo = r.field(save_mode);
      const bool covers = lo <= t && t <= r.field(last_field(save_mode));
      items.emplace_back(covers ? store.value(k, r.first_index + t - lo) : 0.0f);
    }
    io.write(kSeriesSaveUnit, kRow, std::span<const Out>(items));
  }
}

}  // namespace

void gralvowrt1(Records& io, Release release, const SeriesStore& store, const LoadState& state, float* work,
                int save_mode) {
  static const Layout kMenu[] = {
      Layout("(/13x,'******** SAVE Data Options *************')"),
      Layout("(13x,'AGE Aligned or X-Dated Series - Decade [1]')"),
      Layout("(13x,'AGE Aligned or X-Dated Series')"),
      Layout("(13x,'        w/Sample Depth        - Column [2]')"),
      Layout("(13x,'RETURN to Plot Menue                   [3]')"),
      Layout("(13x,'*****************************************')"),
      Layout("(/13x,'Enter Selection : ',$)"),
  };
  static const Layout kSelection("(i1)");
  static const Layout kChoose("(/13x,'Please enter a [1] [2] or [3]')");
  // Unlike the common prompt, without an empty line before it, and written
  // only once however many answers cannot be read.
  static const Layout kWait("(13x,'Hit RETURN to continue : ',$)");
  const bool earlier = is_gralvo24(release);

  for (;;) {
    write_lines(io, kMenu);
    int answer = 0;
    const bool read = io.read(kConsole, kSelection, {In(answer)}, earlier ? Branch::none : Branch::error) ==
                      ReadStatus::ok;
    const auto selection = static_cast<SeriesSaveOption>(answer);
    if (read && (selection == SeriesSaveOption::decade || selection == SeriesSaveOption::column)) {
      if (start_save(io, kSeriesSaveUnit, save_file_name(selection, save_mode))) {
        if (selection == SeriesSaveOption::decade) {
          write_decade_file(io, store, state, work, save_mode);
        } else {
          write_column_file(io, store, state, save_mode);
        }
        finish_save(io, kSeriesSaveUnit);
      }
      if (!earlier) {
        hit_return(io, ReturnPrompt::plain);
      }
      continue;
    }
    if (earlier || (read && selection == SeriesSaveOption::back)) return;
    io.write(kConsole, kChoose, {});
    wait_for_answer(io, kWait, PromptRepeat::once);
  }
}

}  // namespace gralvo
