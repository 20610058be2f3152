// The series save files: the decade writer line by line, the four files of the
// SAVE Data Options menu, and the menu's dialogue.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/console_text.hpp"
#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"
#include "tests/common/series_fixture.hpp"
#include "tests/common/scripted_console.hpp"
#include "datafiles/raw_reader.hpp"
#include "datafiles/series_save.hpp"
#include "model/units.hpp"

namespace gralvo {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedConsole;
using testing::SeriesFixture;
using testing::blanks;
using testing::line;

// Each test works in a scratch directory of its own (the files have fixed
// names in the current directory).
class SeriesSave : public testing::InScratchDirectory {
 protected:
  // writeinc of one series into a file of its own; the file's text.
  static std::string decade_lines(const std::vector<float>& x, int year, int mark) {
    // The file is named without a directory because the fixture runs each test in a scratch
    // directory of its own.
    ScriptedConsole console;
    console.io.open(kSeriesSaveUnit, "one.dec", OpenOptions{});
    writeinc(console.io, x.data(), year, kSeriesSaveUnit, "TREE01A ", static_cast<int>(x.size()), mark);
    // The unit is closed before the file is read so that everything writeinc wrote is in the file
    // when its text is taken.
    console.io.close(kSeriesSaveUnit);
    return testing::file_text("one.dec");
  }
};

// Values 1.01, 1.02, ... (entries 101, 102, ... in hundredths).
std::vector<float> widths(int n) {
  std::vector<float> x;
  // Entry i is 100 + i hundredths, so widths(3) gives 1.01, 1.02, 1.03, written as 101, 102, 103.
  for (int i = 1; i <= n; ++i) x.push_back(static_cast<float>(100 + i) / 100.0f);
  return x;
}

// Each entry from `from` to `to` right-aligned in six columns, e.g. entries(101, 102) is "   101
// 102".
std::string entries(int from, int to) {
  std::string text;
  for (int e = from; e <= to; ++e) {
    const std::string v = std::to_string(e);
    text += blanks(6 - static_cast<int>(v.size())) + v;
  }
  return text;
}

// In the expected files every line after a series' first line is padded with blanks to 73 columns;
// a first line is left as written.
std::string padded73(const std::string& line) { return line + blanks(73 - static_cast<int>(line.size())) + "\n"; }

TEST_F(SeriesSave, DecadeLines) {
  struct Case {
    const char* what;
    std::vector<float> x;
    int year, mark;
    std::string file;
  };
  // The first line holds only the years left in its decade: 14 values from 1995 put five entries
  // (1995-1999) on it and the other nine plus the marker on the 2000 line; 17 values from 1991
  // split nine and eight.
  const Case cases[] = {
      {"14 values from 1995", widths(14), 1995, 999,
       "TREE01A 1995" + entries(101, 105) + "\n" + padded73("TREE01A 2000" + entries(106, 114) + "   999")},
      {"9 values from 2000: one line", widths(9), 2000, 999, "TREE01A 2000" + entries(101, 109) + "   999\n"},
      {"3 values from 1998", widths(3), 1998, 999,
       "TREE01A 1998" + entries(101, 102) + "\n" + padded73("TREE01A 2000" + entries(103, 103) + "   999")},
      {"17 values from 1991", widths(17), 1991, 999,
       "TREE01A 1991" + entries(101, 109) + "\n" + padded73("TREE01A 2000" + entries(110, 117) + "   999")},
      {"the marker alone on the last line", widths(15), 1995, 999,
       "TREE01A 1995" + entries(101, 105) + "\n" + padded73("TREE01A 2000" + entries(106, 115)) +
           padded73("TREE01A 2010   999")},
      {"cambial age 1", widths(2), 1, 999, "TREE01A    1" + entries(101, 102) + "   999\n"},
      {"53 stays, 999 becomes 998 (hundredths)", {0.53f, 9.99f, 0.0f}, 2000, 999,
       "TREE01A 2000    53   998     0   999\n"},
      {"53 stays, 999 becomes 998 (thousandths)", {0.053f, 0.999f, 1.234f}, 2000, -9999,
       "TREE01A 2000    53   998  1234 -9999\n"},
      {"an empty series is its marker", {}, 1987, 999, "TREE01A 1987   999\n"},
      // 4294967.5 thousandths is 2^32 + 256 units: too wide for the field, not 256.
      {"past the int range: asterisks; no number: 0", {4294967.5f, -4294967.5f, std::nanf(""), 1000.0f},
       2000, -9999, "TREE01A 2000************     0****** -9999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decade_lines(c.x, c.year, c.mark), c.file);
  }
}

// Reads every series of a decade file with the program's reader.
struct ReadSeries {
  std::string id;
  int year = 0, mark = 0;
  std::vector<float> x;
};
// Calls readdec once per series, counting k from 1, until it reports ieof 1; each series keeps
// only its first n values.
std::vector<ReadSeries> read_decade_file(const std::string& path) {
  ScriptedConsole console;
  console.io.open(14, path, {.status = FileStatus::old_file, .read_only = true});
  RawReader reader;
  std::vector<ReadSeries> all;
  // The id and title are sized to 8 and 80 columns before the first call.
  std::string id(8, ' '), title(80, ' ');
  int year = 0, n = 0, mark = 0, ieof = 0;
  // A buffer of kMaxRings values holds a series of any allowed length.
  std::vector<float> x(kMaxRings);
  for (int k = 1;; ++k) {
    reader.readdec(console.io, Release::gralvo25w, kMaxRings, id, year, n, x.data(), 14, mark, ieof, title, k);
    if (ieof == 1) break;
    // x still holds values past n from a longer earlier series, so only the first n are copied.
    all.push_back({id, year, mark, std::vector<float>(x.begin(), x.begin() + n)});
  }
  console.io.close(14);
  return all;
}

// The reader expects a title line before the first series, so one is put in front of the written
// text; binary mode keeps the line ends as written.
void prepend_title(const std::string& from, const std::string& to) {
  std::ofstream out(to, std::ios::binary);
  out << "A title line\n" << testing::file_text(from);
}

TEST_F(SeriesSave, FullLengthSeriesReadsBack) {
  std::vector<float> x;
  // Values run 0.01 to 4.00 in hundredths (i % 400 + 1 gives 1 to 400) and repeat, covering every
  // one of the kMaxRings rings.
  for (int i = 0; i < kMaxRings; ++i) x.push_back(static_cast<float>(i % 400 + 1) / 100.0f);
  {
    ScriptedConsole console;
    console.io.open(kSeriesSaveUnit, "long.dec", OpenOptions{});
    writeinc(console.io, x.data(), 1, kSeriesSaveUnit, "LONG0001", kMaxRings, 999);
    console.io.close(kSeriesSaveUnit);
  }
  prepend_title("long.dec", "long.raw");
  const auto back = read_decade_file("long.raw");
  // A full-length series must come back as exactly one series, with no value lost or added at the
  // line breaks.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].id, "LONG0001");
  EXPECT_EQ(back[0].year, 1);
  EXPECT_EQ(back[0].mark, 999);
  EXPECT_EQ(back[0].x, x);
}

// The menu exactly as printed, the selection prompt left without a line end.
const std::string kMenu = "\n" + line("******** SAVE Data Options *************") +
                          line("AGE Aligned or X-Dated Series - Decade [1]") +
                          line("AGE Aligned or X-Dated Series") +
                          line("        w/Sample Depth        - Column [2]") +
                          line("RETURN to Plot Menue                   [3]") +
                          line("*****************************************") + "\n" + blanks(13) +
                          "Enter Selection : ";
// The wait after a save, and the message shown when the answer is not 1, 2 or 3.
const std::string kAfterSave = "\n" + blanks(13) + "Hit RETURN to continue : ";
const std::string kChoose = "\n" + line("Please enter a [1] [2] or [3]") + blanks(13) + "Hit RETURN to continue : ";

// Every series of the example file saved in the decade layout, aligned by year
// and by age, reads back (after a title line) with the same ids, first
// positions, markers and values.
TEST_F(SeriesSave, ExampleFileReadsBackFromBothDecadeFiles) {
  ScriptedConsole console;
  SeriesFixture data;
  data.load(console.io, std::string(GRALVO_SOURCE_DIR) + "/examples/ca533.raw");
  ASSERT_GT(data.state.series_count, 10);
  std::vector<float> work(kMaxRings);

  // Save mode 4 writes the files aligned by year (Xdated), mode 8 those aligned by age
  // (AgeAligned).
  for (const int save_mode : {4, 8}) {
    SCOPED_TRACE(save_mode);
    // Answer 1 saves the decade file, the empty line answers the wait, and 3 returns from the
    // menu.
    ScriptedConsole dialogue("1\n\n3\n");
    gralvowrt1(dialogue.io, Release::gralvo25w, data.store, data.state, work.data(), save_mode);
    EXPECT_EQ(dialogue.out(), kMenu + kAfterSave + kMenu);
    const std::string name = save_mode == 4 ? "Xdated.raw.DEC" : "AgeAligned.raw.DEC";
    prepend_title(name, "check.raw");
    const auto back = read_decade_file("check.raw");
    ASSERT_EQ(static_cast<int>(back.size()), data.state.series_count);
    for (int k = 1; k <= data.state.series_count; ++k) {
      const SeriesRecord& r = data.store.record(k);
      const ReadSeries& s = back[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(s.id, data.state.series_ids[k]);
      // The first position read back is the first year in mode 4 and the first age in mode 8.
      EXPECT_EQ(s.year, save_mode == 4 ? r.first_year : r.first_age);
      EXPECT_EQ(s.mark, 999);
      ASSERT_EQ(static_cast<int>(s.x.size()), r.ring_count);
      // Exact equality: values written in the decade layout must read back without any rounding
      // difference.
      for (int j = 0; j < r.ring_count; ++j) ASSERT_EQ(s.x[static_cast<std::size_t>(j)], data.store.value(k, r.first_index + j));
    }
  }
}

// Two series: one in hundredths starting at age 5 (pith offset 4) in 1990,
// one in thousandths from 1991 with a value too wide for its column.
void add_two_series(SeriesFixture& data) {
  // AAA starts at age 5 (pith offset 4) in hundredths; BBB02 is in thousandths, and 12345678 is
  // too wide for its column and shows as asterisks.
  data.add("AAA", 1990, 4, 100, {50, 60, 70});
  data.add("BBB02", 1991, 0, 1000, {1234, 12345678, 5, 250});
  data.summarise();
}

TEST_F(SeriesSave, ColumnFilesForBothAlignments) {
  SeriesFixture data;
  add_two_series(data);
  std::vector<float> work(kMaxRings);
  // One "2, wait, 3" script for each of the two calls: the age-aligned save first, then the
  // year-aligned one.
  ScriptedConsole console("2\n\n3\n2\n\n3\n");
  gralvowrt1(console.io, Release::gralvo25w, data.store, data.state, work.data(), 8);
  gralvowrt1(console.io, Release::gralvo25w, data.store, data.state, work.data(), 4);
  EXPECT_EQ(console.out(), kMenu + kAfterSave + kMenu + kMenu + kAfterSave + kMenu);

  // Ages 1..7: BBB02 covers 1-4, AAA 5-7.
  EXPECT_EQ(testing::file_text("AgeAligned.raw.INC"),
            " AGE         N    AAA      BBB02   \n"
            "    1         1    0.000    1.234\n"
            "    2         1    0.000 ********\n"
            "    3         1    0.000    0.005\n"
            "    4         1    0.000    0.250\n"
            "    5         1    0.500    0.000\n"
            "    6         1    0.600    0.000\n"
            "    7         1    0.700    0.000\n");
  EXPECT_EQ(testing::file_text("Xdated.raw.INC"),
            " YEAR        N    AAA      BBB02   \n"
            " 1990         1    0.500    0.000\n"
            " 1991         2    0.600    1.234\n"
            " 1992         2    0.700 ********\n"
            " 1993         1    0.000    0.005\n"
            " 1994         1    0.000    0.250\n");
}

// With more series than a line holds, the header and every row go on in a
// further line holding only the remaining fields.
TEST_F(SeriesSave, ColumnLinesContinueAfterTheLastField) {
  SeriesFixture data;
  // 21000 series named S with one value of 1 (0.010), then two named LAST with 2 (0.020), all in
  // 2000; the header and the single row carry on in a second line holding just the two LAST
  // fields.
  const int count = 21002;
  for (int k = 1; k <= count; ++k) data.add(k > 21000 ? "LAST" : "S", 2000, 0, 100, {k > 21000 ? 2 : 1});
  data.summarise();
  std::vector<float> work(kMaxRings);
  ScriptedConsole console("2\n\n3\n");
  gralvowrt1(console.io, Release::gralvo25w, data.store, data.state, work.data(), 4);
  std::string expected = " YEAR        N   ";
  for (int k = 1; k <= 21000; ++k) expected += " S       ";
  expected += "\n LAST     LAST    \n 2000     21002";
  for (int k = 1; k <= 21000; ++k) expected += "    0.010";
  expected += "\n    0.020    0.020\n";
  EXPECT_EQ(testing::file_text("Xdated.raw.INC"), expected);
}

TEST_F(SeriesSave, MenuAnswers) {
  struct Case {
    const char* what;
    Release release;
    std::string input;
    std::string out;
    bool decade_written;
  };
  // A later release waits for RETURN after a save or a refused answer; with Release::gralvo24
  // there is no wait, and any answer other than 1 or 2 returns without a message.
  const Case cases[] = {
      {"12 is read from one column as 1", Release::gralvo25w, "12\n\n3\n", kMenu + kAfterSave + kMenu, true},
      {"an empty answer is 0", Release::gralvo25w, "\n\n3\n", kMenu + kChoose + kMenu, false},
      {"4 is out of range", Release::gralvo25w, "4\n\n3\n", kMenu + kChoose + kMenu, false},
      {"a letter is out of range; the wait reads again without a prompt", Release::gralvo25w, "x\nq\n\n3\n",
       kMenu + kChoose + kMenu, false},
      {"a wait read error repeats the prompt after a save", Release::gralvo25w, "1\nq\n\n3\n",
       kMenu + kAfterSave + kAfterSave + kMenu, true},
      {"earlier release: no wait after a save", Release::gralvo24, "1\n3\n", kMenu + kMenu, true},
      {"earlier release: any other answer returns", Release::gralvo24, "0\n", kMenu, false},
      {"earlier release: 5 returns", Release::gralvo24, "5\n", kMenu, false},
  };
  SeriesFixture data;
  add_two_series(data);
  std::vector<float> work(kMaxRings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The decade file is removed first so that its existence afterwards shows whether this run
    // wrote it.
    fs::remove("Xdated.raw.DEC");
    ScriptedConsole console(c.input);
    // Mode 4 makes a save from option 1 write Xdated.raw.DEC.
    gralvowrt1(console.io, c.release, data.store, data.state, work.data(), 4);
    EXPECT_EQ(console.out(), c.out);
    EXPECT_EQ(fs::exists("Xdated.raw.DEC"), c.decade_written);
  }
}

TEST_F(SeriesSave, EarlierReleaseEndsTheRunOnAnUnreadableAnswer) {
  SeriesFixture data;
  add_two_series(data);
  std::vector<float> work(kMaxRings);
  ScriptedConsole console("x\n");
  // With Release::gralvo24 an answer that cannot be read as a number ends the run rather than
  // being refused; expect_stop catches that end and its status.
  const RunEnd end = console.expect_stop(
      [&] { gralvowrt1(console.io, Release::gralvo24, data.store, data.state, work.data(), 4); });
  EXPECT_EQ(end.status, -1);
}

}  // namespace
}  // namespace gralvo
