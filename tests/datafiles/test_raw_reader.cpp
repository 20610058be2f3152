// The decade-layout reader, one series per call, on small files written here.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "datafiles/raw_reader.hpp"
#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"

namespace gralvo {
namespace {

struct Series {
  std::string id;
  int year = 0;
  std::vector<float> mm;
  std::vector<int> raw;
  int mark = 0;
  int n = 0;  // the length reported, which may exceed what is stored
};

// Reads every series of `text`; `last_n` is the length the call that met the
// end of the file reported (the values of a partial series read so far).
struct Reading {
  std::string title;
  std::vector<Series> series;
  int last_n = 0;
  std::string console;
};

Reading read_all(const std::string& text, const std::string& typed = "", Release release = Release::gralvo25w) {
  const auto path = testing::test_scratch_file("input.raw");
  testing::write_file(path, text);
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fputs(typed.c_str(), in);
  std::rewind(in);
  Reading r;
  {
    Records io(in, out, out);
    RawReader reader;
    io.open(14, path.string(), {.status = FileStatus::old_file, .read_only = true});
    std::string title(80, ' ');
    std::vector<float> x(2100);
    std::vector<std::int32_t> raw(2100);
    int ieof = 0;
    try {
      for (int k = 1;; ++k) {
        Series s;
        int n = 0;
        reader.readdec(io, release, 2100, s.id, s.year, n, x.data(), 14, s.mark, ieof, title, k, raw.data());
        r.last_n = n;
        if (ieof) break;
        s.n = n;
        const int kept = std::min(n, 2100);
        s.mm.assign(x.begin(), x.begin() + kept);
        s.raw.assign(raw.begin(), raw.begin() + kept);
        r.series.push_back(s);
      }
    } catch (const RunEnd&) {
      r.series.push_back(Series{"<stop>", 0, {}, {}, 0});
    }
    r.title = title;
  }
  std::fflush(out);
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) r.console += static_cast<char>(c);
  std::fclose(in);
  std::fclose(out);
  return r;
}

TEST(RawReader, FirstLineHoldsTheYearsLeftInItsDecade) {
  // 25 values from 1987: 3 on the first line, 10, 10, then 2 and the marker.
  std::string text = "title\nA1      1987    10    11    12\n";
  text += "A1      1990    13    14    15    16    17    18    19    20    21    22\n";
  text += "A1      2000    23    24    25    26    27    28    29    30    31    32\n";
  text += "A1      2010    33    34   999\n";
  const Reading r = read_all(text);
  ASSERT_EQ(r.series.size(), 1u);
  EXPECT_EQ(r.series[0].raw.size(), 25u);
  EXPECT_EQ(r.series[0].raw.front(), 10);
  EXPECT_EQ(r.series[0].raw.back(), 34);
  EXPECT_FLOAT_EQ(r.series[0].mm[0], 0.10f);
  EXPECT_EQ(r.series[0].mark, 999);
  EXPECT_EQ(r.title, "title" + std::string(75, ' '));
}

TEST(RawReader, NegativeYearsAndMultiplesOfTen) {
  // Year -15 reads 5 fields, -10 reads 10, 1990 reads 10.
  std::string text = "t\n";
  text += "NEG     -15     1     2     3     4     5\n";
  text += "NEG     -10     6   999\n";
  text += "TEN     -10     1     2     3     4     5     6     7     8     9    10\n";
  text += "TEN       0 -9999\n";
  text += "DEC     1990     1     2     3     4     5     6     7     8     9    10\n";
  text += "DEC     2000     1   999\n";
  const Reading r = read_all(text);
  ASSERT_EQ(r.series.size(), 3u);
  EXPECT_EQ(r.series[0].raw.size(), 6u);
  EXPECT_EQ(r.series[1].raw.size(), 10u);
  EXPECT_EQ(r.series[1].mark, -9999);
  EXPECT_FLOAT_EQ(r.series[1].mm[9], 0.010f);
  EXPECT_EQ(r.series[2].raw.size(), 11u);
}

TEST(RawReader, MarkersBlanksShortLinesAndContinuationColumns) {
  std::string text = "t\n";
  // The marker mid-line: the numbers after it are ignored.
  text += "MID     1995     1     2   999    77    88\n";
  // A blank field is 0; a continuation cut short gives zeros; its columns
  // 1-12 (another id, a wrong year) change nothing.
  text += "BLK     1998     5      \n";
  text += "ZZZZZZZZ9999     7     8     9    10\n";
  text += "XX      2010   999\n";
  const Reading r = read_all(text);
  ASSERT_EQ(r.series.size(), 2u);
  EXPECT_EQ(r.series[0].raw, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.series[1].raw, (std::vector<int>{5, 0, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.series[1].id, "BLK     ");
}

TEST(RawReader, EndOfFileWhereASeriesOrTheTitleIsExpected) {
  EXPECT_TRUE(read_all("").series.empty());
  EXPECT_TRUE(read_all("only a title\n").series.empty());
  // A last series without its marker is not delivered.
  const Reading partial = read_all("t\nP1      1990     1     2     3     4     5     6     7     8     9    10\n");
  EXPECT_TRUE(partial.series.empty());
  EXPECT_EQ(partial.last_n, 10);
  // A blank line where a first line is expected starts a series of year 0.
  const Reading blank = read_all("t\n\nXX      2010     3   999\n");
  ASSERT_EQ(blank.series.size(), 1u);
  EXPECT_EQ(blank.series[0].year, 0);
  EXPECT_EQ(blank.series[0].id, "        ");
  EXPECT_EQ(blank.series[0].raw.size(), 11u);
}

TEST(RawReader, ALongSeriesIsCountedButOnlyItsCapacityStored) {
  std::string text = "t\nLONG       1";
  for (int i = 0; i < 9; ++i) text += "    50";
  text += "\n";
  for (int line = 0; line < 210; ++line) {
    text += "LONG    0000";
    for (int i = 0; i < 10; ++i) text += "    50";
    text += "\n";
  }
  text += "LONG    0000    51   999\n";
  const Reading r = read_all(text);
  ASSERT_EQ(r.series.size(), 1u);
  EXPECT_EQ(r.series[0].n, 2110);
  EXPECT_EQ(r.series[0].raw.size(), 2100u);
}

TEST(RawReader, UnreadableValueLineInEachRelease) {
  const std::string text = "t\nBAD     1990     1    x2     3   999\n";
  const Reading later = read_all(text, "x\n\n");
  EXPECT_EQ(later.console,
            "  error reading data \n"
            "             This should not happen. Check file format and LF\n"
            "             Hit RETURN to Terminate program :              Hit RETURN to Terminate program : \n");
  const Reading earlier = read_all(text, "", Release::gralvo24);
  EXPECT_EQ(earlier.console, "  error reading data \n  program terminating \n");
}

}  // namespace
}  // namespace gralvo
