// The series writer and reader by mode: the index layout line by line, the
// scale factor, the decade layout in thousandths, and reading both back,
// including a block that carries its own layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/scripted_console.hpp"
#include "datafiles/series_by_mode.hpp"
#include "tests/common/files.hpp"
#include "tests/common/index_lines.hpp"
#include "tests/common/scratch.hpp"

namespace gralvo {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedConsole;
using testing::index_fillers;
using testing::index_slot;

constexpr int kUnit = 18;

struct Written {
  std::string file;
  std::string console;
};

// Writes one series with `mode` into a file of its own.
Written write_series(const std::string& mode, std::string name, int year, std::vector<float> values,
                     std::vector<int> counts = {0}) {
  const fs::path path = testing::test_scratch_file("write.txt");
  ScriptedConsole console;
  console.io.open(kUnit, path.string(), OpenOptions{});
  int n = static_cast<int>(values.size());
  int counter = 7;
  trrw(console.io, 1500000, name, year, n, values.data(), counts.data(), counter, kUnit, kUnit, mode);
  EXPECT_EQ(counter, 7);  // the write modes leave the counter alone
  console.io.close(kUnit);
  return {testing::file_text(path), console.out()};
}

// Values 0.5, 1.0, 1.5, ... (500, 1000, 1500, ... in thousandths).
std::vector<float> halves(int n) {
  std::vector<float> v;
  for (int i = 1; i <= n; ++i) v.push_back(0.5f * static_cast<float>(i));
  return v;
}

// A line of the class the tests save, "CLD  1".
std::string class_line(int year, const std::string& slots) { return testing::index_line("CLD  1", year, slots); }

TEST(SeriesByMode, IndexLayoutDecades) {
  struct Case {
    const char* what;
    int year;
    int n;
    std::string expected;
  };
  const std::string twelve_first = index_fillers(7) + index_slot(500, 1) + index_slot(1000, 1) + index_slot(1500, 1);
  std::string twelve_second;
  for (int v = 2000; v <= 6000; v += 500) twelve_second += index_slot(v, 1);
  std::string seven;
  for (int v = 500; v <= 3500; v += 500) seven += index_slot(v, 1);
  const Case cases[] = {
      {"12 values from a year ending in 7", 1987, 12,
       class_line(1987, twelve_first) + class_line(1990, twelve_second + index_fillers(1))},
      {"7 values from a year ending in 3 fill their line: a filler line follows", 1983, 7,
       class_line(1983, index_fillers(3) + seven) + class_line(1990, index_fillers(10))},
      {"one value", 1995, 1, class_line(1995, index_fillers(5) + index_slot(500, 1) + index_fillers(4))},
      {"one value in slot 10", 1999, 1,
       class_line(1999, index_fillers(9) + index_slot(500, 1)) + class_line(2000, index_fillers(10))},
      {"a year on a decade", 1990, 2, class_line(1990, index_slot(500, 1) + index_slot(1000, 1) + index_fillers(8))},
      {"a year before 0", -3, 4,
       class_line(-3, index_fillers(7) + index_slot(500, 1) + index_slot(1000, 1) + index_slot(1500, 1)) +
           class_line(0, index_slot(2000, 1) + index_fillers(9))},
      {"no values", 1900, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Written w = write_series("iw", "CLD  1", c.year, halves(c.n));
    EXPECT_EQ(w.file, c.expected);
    EXPECT_EQ(w.console, "");
  }
}

TEST(SeriesByMode, IndexScaleAndCounts) {
  // 9.98949 stays unscaled; 10 is scaled by 0.1 with a message.
  Written w = write_series("iw", "CLD  1", 1900, {1.0f, 9.98949f});
  EXPECT_EQ(w.file, class_line(1900, index_slot(1000, 1) + index_slot(9989, 1) + index_fillers(8)));
  EXPECT_EQ(w.console, "");

  w = write_series("iw", "CLD  1", 1900, {1.0f, 10.0f, -0.25f});
  EXPECT_EQ(w.file, class_line(1900, index_slot(100, 1) + index_slot(1000, 1) + index_slot(-25, 1) + index_fillers(7)));
  EXPECT_EQ(w.console, ">> sbr trrw: series   CLD  1 max value      10.000 multiplied by  0.100000\n");

  // A value below -0.9995 while the factor is 1 is too wide for its field.
  w = write_series("iw", "NOR  2", 1900, {-1.5f});
  EXPECT_EQ(w.file, "NOR  21900****  1" + index_fillers(9) + "\n");

  // The caller's counts when the first is above 0; a long name is cut to six.
  w = write_series("iw", "LONGNAME", 1901, {1.0f, 2.0f}, {5, 12});
  EXPECT_EQ(w.file,
            "LONGNA1901" + index_fillers(1) + index_slot(1000, 5) + index_slot(2000, 12) + index_fillers(7) + "\n");
}

TEST(SeriesByMode, DecadeLayoutInThousandths) {
  // 3 values from 1987 fill the first line; the end marker stands alone.
  Written w = write_series("mw", "T1", 1987, {1.0f, 1.2345f, 0.999f});
  EXPECT_EQ(w.file, "      T11987  1000  1235   999\n      T11990 -9999\n");
  // The marker follows the last value on its line.
  w = write_series("mw", "TREE0001", 1998, {0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(w.file, "TREE00011998   100   200\nTREE00012000   300   400 -9999\n");
}

// A series written and read back, in each layout; then the end of the file.
TEST(SeriesByMode, ReadBack) {
  const std::vector<float> values = {0.25f, 1.5f, 2.125f, 0.5f, 3.0f, 0.75f, 1.0f, 1.25f, 2.0f, 0.333f, 0.125f};
  for (const char* layout : {"i", "m"}) {
    SCOPED_TRACE(layout);
    const fs::path path = testing::test_scratch_file("readback.txt");
    {
      const Written w = write_series(std::string(layout) + "w", "AB123456", 1975, values);
      testing::write_file(path, "Some title text line\n" + w.file);
    }
    ScriptedConsole console;
    console.io.open(kUnit, path.string(), OpenOptions{.status = FileStatus::old_file});
    std::string name = "xxxxxxxx";
    int year = 0;
    int n = 0;
    int counter = -4;
    std::vector<float> got(40, -1.0f);
    std::vector<int> counts(40, -1);
    trrw(console.io, 40, name, year, n, got.data(), counts.data(), counter, kUnit, 0, std::string(layout) + "r");
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(year, 1975);
    ASSERT_EQ(n, static_cast<int>(values.size()));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)], 6e-4f);
    // The name is the first eight columns of the first line read.
    EXPECT_EQ(name, layout[0] == 'i' ? "AB123419" : "AB123456");
    if (layout[0] == 'i') {
      EXPECT_EQ(counts[0], 1);
    }
    EXPECT_EQ(console.out(), "\ntitle of data:\nSome title text line" + std::string(60, ' ') + "\n");

    trrw(console.io, 40, name, year, n, got.data(), counts.data(), counter, kUnit, 0, std::string(layout) + "r");
    EXPECT_EQ(n, -999);
    EXPECT_EQ(counter, -999);
  }
}

// The header line of a block: n in columns 3-10, the first year in columns
// 13-20, the layout from column 23.
std::string block_header(int n, int year, const char* layout) {
  char text[64];
  std::snprintf(text, sizeof text, "n %8d  %8d  %s\n", n, year, layout);
  return text;
}

TEST(SeriesByMode, SelfDescribingBlock) {
  const fs::path path = testing::test_scratch_file("block.txt");
  std::string header = "MYBLOCK  site A";
  header += std::string(79 - header.size(), ' ') + "#";
  testing::write_file(path, header + "\n" + block_header(5, 1901, "(5f6.2)") + "  1.00  2.00  3.50  4.00  5.25\n");
  ScriptedConsole console;
  console.io.open(kUnit, path.string(), OpenOptions{.status = FileStatus::old_file});
  const fs::path echo = testing::test_scratch_file("echo.txt");
  console.io.open(20, echo.string(), OpenOptions{});
  std::string name;
  int year = 0, n = 0, counter = 0;
  std::vector<float> got(10, 0.0f);
  trrw(console.io, 10, name, year, n, got.data(), nullptr, counter, kUnit, 20, "mr");
  console.io.close(20);
  EXPECT_EQ(name, "MYBLOCK ");
  EXPECT_EQ(year, 1901);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(got[2], 3.5f);
  EXPECT_EQ(got[4], 5.25f);
  EXPECT_EQ(testing::file_text(echo), "\n         title of data:  " + header + "\n\n");

  // A block that promises more values than the file holds.
  testing::write_file(path, block_header(4, 1901, "(2f6.2)") + "  1.00  2.00\n");
  ScriptedConsole short_block;
  short_block.io.open(kUnit, path.string(), OpenOptions{.status = FileStatus::old_file});
  std::string title(80, ' ');
  datar(short_block.io, title, n, got, year, kUnit);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(short_block.out(), ">> sbr datar:" + std::string(101, ' ') + "unexpected end reading data\n");
}

TEST(SeriesByMode, TooManyTextLinesEndTheRun) {
  const fs::path path = testing::test_scratch_file("text.txt");
  std::string text;
  for (int i = 0; i < 26; ++i) text += "This is a comment line\n";
  testing::write_file(path, text);
  ScriptedConsole console;
  console.io.open(kUnit, path.string(), OpenOptions{.status = FileStatus::old_file});
  std::string name;
  int year = 0, n = 0, counter = 0;
  std::vector<float> got(10);
  const RunEnd end = console.expect_stop(
      [&] { trrw(console.io, 10, name, year, n, got.data(), nullptr, counter, kUnit, 0, "ir"); });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.message, "sbr trrw:  over 25 text lines");
}

}  // namespace
}  // namespace gralvo
