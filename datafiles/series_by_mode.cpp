#include "datafiles/series_by_mode.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "model/series_store.hpp"
#include "records/internal_record.hpp"
#include "records/text_trim.hpp"

namespace gralvo {

namespace {

constexpr int kFillerValue = 9990;  // an empty slot of the index layout
constexpr int kAtFileEnd = -999;    // n (and counter) of a read that met the end of the file
// Both layouts are written in thousandths; a read multiplies by the
// reciprocals, in single precision.
constexpr auto kThousandths = static_cast<float>(kThousandthsDivisor);
constexpr float kPerThousandth = 1.0f / kThousandthsDivisor;
constexpr float kPerHundredth = 1.0f / kHundredthsDivisor;
constexpr float kHundredthsToThousandths = static_cast<float>(kHundredthsDivisor) / kThousandthsDivisor;
constexpr float kLargestScaled = 9.98949f;
constexpr int kMaxTextLines = 25;

// Slot (1..10) of `year` on a line that covers the decade at or below it.
int first_slot(int year) {
  const int r = year % 10;
  return r >= 0 ? r + 1 : 11 + r;
}

void write_index(Records& io, const std::string& name, int year, int n, const float* values, const int* counts,
                 int unit) {
  static const Layout kLine("(a6,i4,10(i4,i3))");
  static const Layout kScaled(
      "('>> sbr trrw: series ',a8,"
      "' max value',f12.3,"
      "' multiplied by',f10.6)");

  const float largest = *std::max_element(values, values + n);
  float t = 1.0f;
  while (t * largest > kLargestScaled) t *= 0.1f;
  if (t < 1.0f) io.write(kConsole, kScaled, {std::string_view(name), largest, t});

  const bool own_counts = counts != nullptr && counts[0] > 0;
  // Slot k of the line in hand: its value (rounded, or left real when it is
  // beyond the integer range so that it prints as asterisks) and its count.
  std::vector<Out> value(10, Out(kFillerValue));
  std::array<int, 10> count{};
  const auto clear = [&] {
    std::fill(value.begin(), value.end(), Out(kFillerValue));
    count.fill(0);
  };
  std::vector<Out> items;
  items.reserve(22);
  const auto flush = [&](int line_year) {
    items.clear();
    items.emplace_back(std::string_view(name));
    items.emplace_back(line_year);
    for (std::size_t k = 0; k < 10; ++k) {
      items.emplace_back(value[k]);
      items.emplace_back(count[k]);
    }
    io.write(unit, kLine, std::span<const Out>(items));
  };

  int slot = first_slot(year);
  int decade = year - (slot - 1);
  int line_year = year;
  clear();
  for (int i = 0; i < n; ++i) {
    value[static_cast<std::size_t>(slot - 1)] = nint_item(values[i] * kThousandths * t);
    count[static_cast<std::size_t>(slot - 1)] = own_counts ? counts[i] : 1;
    if (slot == 10) {
      flush(line_year);
      decade += 10;
      line_year = decade;
      clear();
      slot = 1;
    } else {
      ++slot;
    }
  }
  // The line in hand: the values that did not reach slot 10, or, when the
  // last value closed a line, a line of fillers for the next decade.
  flush(line_year);
}

void write_decades(Records& io, const std::string& name, int year, int n, const float* values, int unit) {
  static const Layout kLine("(a8,i4,10i6)");
  std::vector<Out> items;
  items.reserve(12);
  int line_year = year;
  int room = 11 - first_slot(year);
  const auto start = [&] {
    items.clear();
    items.emplace_back(std::string_view(name));
    items.emplace_back(line_year);
  };
  start();
  for (int i = 0; i < n; ++i) {
    items.push_back(nint_item(values[i] * kThousandths));
    if (static_cast<int>(items.size()) - 2 == room) {
      io.write(unit, kLine, std::span<const Out>(items));
      line_year += room;
      room = 10;
      start();
    }
  }
  items.emplace_back(kThousandthsEndMark);
  io.write(unit, kLine, std::span<const Out>(items));
}

// The values of the series being read, stored up to the caller's capacity.
struct SeriesValues {
  float* values;
  int* counts;
  int capacity;
  bool keep_counts;  // counts receives the count of each value
  int stored = 0;

  void store(float v, int c) {
    if (stored >= capacity) return;  // past the caller's array: passed over
    values[stored] = v;
    if (keep_counts) counts[stored] = c;
    ++stored;
  }
};

// One line of either layout read into its id, year, ten fields and (index
// layout) their counts.
class SeriesLine {
 public:
  explicit SeriesLine(bool index_layout) : index_layout_(index_layout) { items_.reserve(22); }

  // False when the line does not read in the layout (a text line).
  bool read(const std::string& line) {
    static const Layout kDecadeLine("(a,t9,i4,10i6)");
    static const Layout kIndexLine("(a,t7,i4,10(i4,i3))");
    items_.clear();
    items_.push_back(In::text(id, 8));
    items_.push_back(In(year));
    for (std::size_t k = 0; k < 10; ++k) {
      items_.push_back(In(field[k]));
      if (index_layout_) items_.push_back(In(count[k]));
    }
    const Layout& layout = index_layout_ ? kIndexLine : kDecadeLine;
    return read_record(line, layout, std::span<const In>(items_), Branch::error) == ReadStatus::ok;
  }

  std::string id;
  int year = 0;
  std::array<int, 10> field{};
  std::array<int, 10> count{};

 private:
  bool index_layout_;
  std::vector<In> items_;
};

// Stores fields from..to (1..10) of a line; true when one of them ends the
// series. The decade layout holds hundredths until its end mark says
// thousandths; the index layout holds thousandths until a filler.
bool take_fields(const SeriesLine& line, int from, int to, bool index_layout, SeriesValues& series) {
  for (int k = from; k <= to; ++k) {
    const int v = line.field[static_cast<std::size_t>(k - 1)];
    if (index_layout) {
      if (v >= kFillerValue) return true;
      series.store(static_cast<float>(v) * kPerThousandth, line.count[static_cast<std::size_t>(k - 1)]);
    } else {
      if (v == kHundredthsEndMark) return true;
      if (v == kThousandthsEndMark) {
        for (int i = 0; i < series.stored; ++i) series.values[i] *= kHundredthsToThousandths;
        return true;
      }
      series.store(static_cast<float>(v) * kPerHundredth, 0);
    }
  }
  return false;
}

// The read modes. Returns when the series has ended, or at the end of the
// file (n and counter kAtFileEnd).
void read_series(Records& io, int capacity, std::string& name, int& year, int& n, float* values, int* counts,
                 int& counter, int unit, int print_unit, bool index_layout) {
  static const Layout kRecord("(a80)");
  static const Layout kBlockTitle("(/t10,'title of data:  ',a/)");
  static const Layout kTextEcho("(/t10,'title of data: ',a/)");
  static const Layout kTextConsole("(/'title of data:'/a)");

  n = 0;
  counter = std::max(counter, 0) + 1;
  SeriesValues series{values, counts, capacity, index_layout && counts != nullptr && trim_blanks(name) != "******"};
  SeriesLine fields(index_layout);
  std::string line;
  int text_lines = 0;
  bool started = false;

  for (;;) {
    if (io.read(unit, kRecord, {In::text(line, 80)}, Branch::both) != ReadStatus::ok) {
      n = kAtFileEnd;
      counter = kAtFileEnd;
      return;
    }
    if (series.stored == 0 && line.size() >= 80 && line[79] == '#') {
      io.backspace(unit);
      datar(io, line, n, std::span<float>(values, static_cast<std::size_t>(std::max(capacity, 0))), year, unit);
      name = line.substr(0, 8);
      if (print_unit > 0) io.write(print_unit, kBlockTitle, {std::string_view(line)});
      return;
    }
    if (!fields.read(line)) {
      if (++text_lines > kMaxTextLines) io.stop("sbr trrw:  over 25 text lines");
      if (print_unit > 0) io.write(print_unit, kTextEcho, {std::string_view(line)});
      io.write(kConsole, kTextConsole, {std::string_view(line)});
      continue;
    }

    int from = 1;  // first field or slot of this line that belongs to the series
    int to = 10;
    if (!started) {
      started = true;
      name = fields.id;
      year = fields.year;
      if (index_layout) {
        from = first_slot(fields.year);
      } else {
        to = 11 - first_slot(fields.year);
      }
    }
    if (take_fields(fields, from, to, index_layout, series)) {
      n = series.stored;
      return;
    }
  }
}

}  // namespace

void trrw(Records& io, int capacity, std::string& name, int& year, int& n, float* values, int* counts,
          int& counter, int unit, int print_unit, std::string_view mode) {
  if (mode == kWriteIndexLayout) {
    if (n > 0) write_index(io, name, year, n, values, counts, unit);
  } else if (mode == kWriteDecadeLayout) {
    if (n > 0) write_decades(io, name, year, n, values, unit);
  } else if (mode == kReadIndexLayout || mode == kReadDecadeLayout) {
    read_series(io, capacity, name, year, n, values, counts, counter, unit, print_unit, mode == kReadIndexLayout);
  }
}

void datar(Records& io, std::string& title, int& n, std::span<float> values, int& year, int unit) {
  static const Layout kRecord("(a)");
  static const Layout kHeader("(2(2x,i8),t23,a)");
  static const Layout kError("('>> sbr datar:  error reading data')");
  // 101 blanks stand between the colon and the word "unexpected".
  static const Layout kEnd("('>> sbr datar:" + std::string(101, ' ') + "unexpected end reading data')");

  const std::size_t title_length = std::min<std::size_t>(title.size(), 80);
  std::string line;
  std::string layout_text;
  std::optional<Layout> layout;
  int count = 0;
  int first = 0;
  for (;;) {
    if (io.read(unit, kRecord, {In::text(line, 80)}, Branch::both) != ReadStatus::ok) {
      n = kAtFileEnd;
      return;
    }
    if (line.compare(0, 3, "n  ") != 0) title.replace(0, title_length, line, 0, title_length);
    if (read_record(line, kHeader, {In(count), In(first), In::text(layout_text, 8)}, Branch::error) !=
        ReadStatus::ok) {
      continue;
    }
    if (layout_text.find('(') == std::string::npos || layout_text.find(')') == std::string::npos) continue;
    try {
      layout.emplace(layout_text);
    } catch (const RunEnd&) {
      continue;  // a layout the record service cannot interpret: not a header
    }
    break;
  }
  n = count;
  year = first;
  if (n <= 0) return;
  if (static_cast<std::size_t>(n) > values.size()) n = static_cast<int>(values.size());

  std::vector<In> items;
  items.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) items.emplace_back(values[static_cast<std::size_t>(i)]);
  const ReadStatus status = io.read(unit, *layout, std::span<const In>(items), Branch::both);
  if (status == ReadStatus::error) io.write(kConsole, kError, {});
  if (status == ReadStatus::end) io.write(kConsole, kEnd, {});
}

}  // namespace gralvo
