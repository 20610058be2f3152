// The record service on the console and on files: prompts and answers,
// list-directed reads and writes, guarded reads, files, pause and stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/records.hpp"
#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

using testing::ScriptedConsole;
using testing::file_text;
using testing::test_scratch_file;
using testing::write_file;

TEST(ConsoleRecords, PromptKeepsTheAnswerOnItsLine) {
  ScriptedConsole c("3\n");
  // The slash ends an empty record first, which gives the leading line end, and 13x adds the
  // thirteen blanks; the trailing $ leaves the record open, so nothing follows the colon and its
  // blank until the next write.
  static const Layout kPrompt("(/13x,'Enter option [1-5] : ',$)");
  static const Layout kOption("(i2)");
  std::int32_t option = 0;
  c.io.write(kConsole, kPrompt, {});
  // The prompt is on the console before the read waits.
  EXPECT_EQ(c.out(), "\n             Enter option [1-5] : ");
  ASSERT_EQ(c.io.read(kConsole, kOption, {option}), ReadStatus::ok);
  EXPECT_EQ(option, 3);
  // This write carries on the line the prompt left open: its own leading blank follows the
  // prompt's, and i4 right-aligns 1 and 220 as "   1" and " 220".
  c.io.write(kConsole, Layout("(1x,'Spanning bological ages ',i4,'-',i4)"), {1, 220});
  EXPECT_EQ(c.out(), "\n             Enter option [1-5] :  Spanning bological ages    1- 220\n");
}

TEST(ConsoleRecords, FormattedReadsOfAnswers) {
  ScriptedConsole c("123\n\nx\r\n");
  static const Layout kAnswer("(i2)");
  std::int32_t v = -1;
  // i2 takes only the first two characters of "123", so the 3 is lost with the rest of that line.
  ASSERT_EQ(c.io.read(kConsole, kAnswer, {v}), ReadStatus::ok);
  EXPECT_EQ(v, 12);
  ASSERT_EQ(c.io.read(kConsole, kAnswer, {v}), ReadStatus::ok);
  EXPECT_EQ(v, 0);  // an empty answer
  // The third line, "x" with a carriage return, is no integer; the error branch makes the read
  // return the status instead of stopping.
  EXPECT_EQ(c.io.read(kConsole, kAnswer, {v}, Branch::error), ReadStatus::error);
  // No lines remain, so the end branch returns end.
  EXPECT_EQ(c.io.read(kConsole, kAnswer, {v}, Branch::end), ReadStatus::end);
  // An error branch does not cover the end of the input.
  const RunEnd e = c.expect_stop([&] { c.io.read(kConsole, kAnswer, {v}, Branch::error); });
  // The console is reported as unit 5, and the message has two lines: what went wrong and which
  // statement.
  EXPECT_EQ(e.status, -1);
  EXPECT_EQ(e.message, "? End of input\n? READ statement on unit 5 (standard input)\n");
}

TEST(ConsoleRecords, ListReadsAcrossLines) {
  ScriptedConsole c("\n  \n 7, -2.5e1\n\n.TRUE. f 'it''s' word,x\ntomato 1.5\n");
  std::int32_t i = 0;
  float x = 0.0f;
  bool t = false, f = true, tomato = false;
  std::string quoted, word, last;
  // Empty and all-blank lines before the first value are passed over; a comma or blanks separate
  // values, and -2.5e1 gives -25.
  ASSERT_EQ(c.io.read_list(kConsole, {i, x}), ReadStatus::ok);
  EXPECT_EQ(i, 7);
  EXPECT_FLOAT_EQ(x, -25.0f);
  // Logicals come as .TRUE. or a lone f; the quoted text has its doubled quote made single and is
  // padded with blanks to six, while the unquoted word is cut to two.
  ASSERT_EQ(c.io.read_list(kConsole, {t, f, In::text(quoted, 6), In::text(word, 2)}), ReadStatus::ok);
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(quoted, "it's  ");
  EXPECT_EQ(word, "wo");
  // The rest of a line is dropped: the next read starts on a new line.
  double d = 0.0;
  // "tomato" reads as true for a logical item.
  ASSERT_EQ(c.io.read_list(kConsole, {tomato, d}), ReadStatus::ok);
  EXPECT_TRUE(tomato);
  EXPECT_DOUBLE_EQ(d, 1.5);
  // With no line left, the end branch returns end.
  EXPECT_EQ(c.io.read_list(kConsole, {In::text(last, 1)}, Branch::end), ReadStatus::end);
}

// A comma with no value before it and a slash leave items as they were; "r*c"
// repeats a value and "r*" gives r null values.
TEST(ConsoleRecords, ListReadNullValuesSlashAndRepeats) {
  struct Case {
    const char* input;
    std::int32_t a, b, c;
  };
  // Items start at -1, -2 and -3, so an unchanged value shows a null. A comma with nothing before
  // it gives a null, even across a line end as in "5," then ",6". A slash ends the read, leaving
  // later items as they were. "3*7" fills all three items, "2*,8" gives two nulls before the 8,
  // and "1 2*" gives two trailing nulls.
  for (const Case& k : {Case{",5,,\n", -1, 5, -3}, Case{" , ,5\n", -1, -2, 5}, Case{"5,,6\n", 5, -2, 6},
                        Case{"5,\n,6\n", 5, -2, 6}, Case{"4 /\n9\n", 4, -2, -3}, Case{"/\n", -1, -2, -3},
                        Case{"3*7\n", 7, 7, 7}, Case{"2*,8\n", -1, -2, 8}, Case{"1 2*\n", 1, -2, -3},
                        Case{"5/6\n", 5, -2, -3}}) {
    ScriptedConsole c(k.input);
    std::int32_t a = -1, b = -2, d = -3;
    ASSERT_EQ(c.io.read_list(kConsole, {a, b, d}), ReadStatus::ok) << k.input;
    EXPECT_EQ(a, k.a) << k.input;
    EXPECT_EQ(b, k.b) << k.input;
    EXPECT_EQ(d, k.c) << k.input;
  }
  // A repeat count works on quoted text too, each copy fitted to its own width; in "ab/cd" the
  // slash ends the word and the read, and a lone "*" with no count is taken as text.
  ScriptedConsole c("2*'a b'\nab/cd\n*\n");
  std::string first, second;
  ASSERT_EQ(c.io.read_list(kConsole, {In::text(first, 4), In::text(second, 3)}), ReadStatus::ok);
  EXPECT_EQ(first, "a b ");
  EXPECT_EQ(second, "a b");
  ASSERT_EQ(c.io.read_list(kConsole, {In::text(first, 4)}), ReadStatus::ok);
  EXPECT_EQ(first, "ab  ");
  ASSERT_EQ(c.io.read_list(kConsole, {In::text(first, 2)}), ReadStatus::ok);
  EXPECT_EQ(first, "* ");
  // A logical question answered with a lone comma keeps its value.
  ScriptedConsole comma(",\n");
  bool answer = true;
  ASSERT_EQ(comma.io.read_list(kConsole, {answer}), ReadStatus::ok);
  EXPECT_TRUE(answer);
}

TEST(ConsoleRecords, ListReadFailures) {
  struct Case {
    const char* input;
    In::Kind kind;
  };
  // Each input is wrong for its item's kind: a letter or a fraction for an integer, "y" for a
  // logical, an exponent with no digits or a lone dot for a real, a quoted text for an integer,
  // and a repeat count that is zero or missing.
  for (const Case& k : {Case{"x\n", In::Kind::integer}, Case{"1.5\n", In::Kind::integer},
                        Case{"y\n", In::Kind::logical}, Case{"1e\n", In::Kind::real}, Case{".\n", In::Kind::real},
                        Case{"'5'\n", In::Kind::integer}, Case{"0*5\n", In::Kind::integer},
                        Case{"*5\n", In::Kind::integer}}) {
    ScriptedConsole c(k.input);
    std::int32_t i = 0;
    float x = 0.0f;
    bool b = false;
    // Only the item of the case's kind is passed, so each input is judged against that one kind.
    const In item = k.kind == In::Kind::integer ? In(i) : k.kind == In::Kind::real ? In(x) : In(b);
    EXPECT_EQ(c.io.read_list(kConsole, {item}, Branch::error), ReadStatus::error) << k.input;
  }
  ScriptedConsole c("x\n");
  std::int32_t i = 0;
  // Without a branch, the bad value stops the run; the message numbers the item from 1 and quotes
  // the text as typed.
  const RunEnd e = c.expect_stop([&] { c.io.read_list(kConsole, {i}); });
  EXPECT_EQ(e.status, -1);
  EXPECT_EQ(e.message, "? Bad integer \"x\" for item 1 in list input\n? READ statement on unit 5 (standard input)\n");
}

TEST(ConsoleRecords, ListWrites) {
  ScriptedConsole c;
  // Each list record starts with a blank, so a one-blank text gives two blanks.
  c.io.write_list(kConsole, {" "});
  c.io.write_list(kConsole, {" error reading data "});
  c.io.write_list(kConsole, {"a", "b"});
  // Integers fill eleven columns after their blank and logicals print as T; a blank goes before
  // every item except a text that follows another text, which is why "a" and "b" touch.
  c.io.write_list(kConsole, {-5, "x", 7, true, "a"});
  // Single-precision reals show nine significant digits and switch to an exponent for 1.0e10;
  // doubles below show seventeen, with a three-digit exponent for 1.0e-3.
  c.io.write_list(kConsole, {2.5f, 123456.7f, 1.0e10f});
  c.io.write_list(kConsole, {2.5});
  c.io.write_list(kConsole, {1.0e-3});
  // 123456789 is not exact in float; its nearest value, 123456792, is printed with nine digits and
  // a trailing point.
  c.io.write_list(kConsole, {123456789.0f});
  c.io.write_list(kConsole, {0.0f, 1});
  EXPECT_EQ(c.out(),
            "  \n"
            "  error reading data \n"
            " ab\n"
            "          -5 x           7 T a\n"
            "   2.50000000       123456.703       1.00000000E+10\n"
            "   2.5000000000000000     \n"
            "   1.0000000000000000E-003\n"
            "   123456792.    \n"
            "   0.00000000               1\n");
}

TEST(ConsoleRecords, PauseAndStop) {
  ScriptedConsole c("dropped\n");
  std::int32_t v = 0;
  // The first pause reads and drops the whole "dropped" line; the second finds the input used up
  // and still returns, and each writes its text as a line.
  c.io.pause("Press RETURN to stop.");
  c.io.pause("Again at the end of the input.");
  EXPECT_EQ(c.out(), "Press RETURN to stop.\nAgain at the end of the input.\n");
  EXPECT_EQ(c.io.read(kConsole, Layout("(i2)"), {v}, Branch::end), ReadStatus::end);

  // A stop with no text, or with only blanks as at the end, ends with status 0 and an empty
  // message.
  RunEnd e = c.expect_stop([&] { c.io.stop(); });
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.message, "");
  e = c.expect_stop([&] { c.io.stop("sbr trrw:  over 25 text lines"); });
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.message, "sbr trrw:  over 25 text lines");
  e = c.expect_stop([&] { c.io.stop("   "); });
  EXPECT_EQ(e.message, "");
}

TEST(FileRecords, OldFileMustExist) {
  ScriptedConsole c;
  const std::string name = test_scratch_file("missing.raw").string();
  // The trailing blanks of the name are dropped, as the message shows; a missing file opened as
  // old stops the run and leaves the unit closed.
  const RunEnd e = c.expect_stop(
      [&] { c.io.open(14, name + "    ", {.status = FileStatus::old_file, .read_only = true}); });
  EXPECT_EQ(e.status, -1);
  EXPECT_EQ(e.message, "? File \"" + name + "\" does not exist\n? OPEN statement on unit 14\n");
  EXPECT_FALSE(c.io.is_open(14));
  EXPECT_FALSE(c.io.exists(name));
}

TEST(FileRecords, UnknownRewritesFromTheStartAndReopeningKeepsThePosition) {
  ScriptedConsole c;
  const auto path = test_scratch_file("report_Gralvo");
  write_file(path, "old line 1\nold line 2\nold line 3\n");
  static const Layout kLine("(1x,a)");
  const OpenOptions report{.status = FileStatus::unknown, .record_length = 200000};
  // With unknown status the three old lines are replaced, not added to: the file keeps only what
  // is written from here.
  c.io.open(16, path.string() + "   ", report);
  c.io.write(16, kLine, {"first"});
  c.io.open(16, path.string(), report);  // a reload opens it again
  c.io.write(16, kLine, {"second"});
  c.io.close(16);
  c.io.close(16);  // closing again does nothing
  // Both records are there, so the second open neither rewound nor cut the file.
  EXPECT_EQ(file_text(path), " first\n second\n");
  EXPECT_TRUE(c.io.exists(path.string() + "  "));

  // A record beyond the file's record length ends the run.
  c.io.open(16, path.string(), {.status = FileStatus::unknown, .record_length = 10});
  // With the blank from 1x the record has thirteen characters, past the limit of ten.
  const RunEnd e = c.expect_stop([&] { c.io.write(16, kLine, {"twelve chars"}); });
  EXPECT_EQ(e.status, -1);
  EXPECT_NE(e.message.find("longer than 10"), std::string::npos) << e.message;
}

TEST(FileRecords, ReadsBackspaceAndEnd) {
  ScriptedConsole c;
  const auto path = test_scratch_file("data.raw");
  write_file(path, "title\n  1  2\n#header\r\nlast");
  c.io.open(14, path.string(), {.status = FileStatus::old_file, .read_only = true});
  static const Layout kA("(a)");
  static const Layout kTwo("(2i3)");
  std::string line;
  std::int32_t a = 0, b = 0;
  // (a) with an eight-character item pads the five-character title with blanks.
  ASSERT_EQ(c.io.read(14, kA, {In::text(line, 8)}), ReadStatus::ok);
  EXPECT_EQ(line, "title   ");
  ASSERT_EQ(c.io.read(14, kTwo, {a, b}), ReadStatus::ok);
  EXPECT_EQ(a + b, 3);
  ASSERT_EQ(c.io.read(14, kA, {In::text(line, 7)}), ReadStatus::ok);
  EXPECT_EQ(line, "#header");
  c.io.backspace(14);  // the record just read is read again
  ASSERT_EQ(c.io.read(14, kA, {In::text(line, 7)}), ReadStatus::ok);
  EXPECT_EQ(line, "#header");
  // Two more backspaces step back over "#header" and over "  1  2", so the number pair is read
  // again.
  c.io.backspace(14);
  c.io.backspace(14);
  ASSERT_EQ(c.io.read(14, kTwo, {a, b}), ReadStatus::ok);
  EXPECT_EQ(b, 2);
  // This reads "#header" cut to four; the next read gets the final line.
  ASSERT_EQ(c.io.read(14, kA, {In::text(line, 4)}), ReadStatus::ok);
  ASSERT_EQ(c.io.read(14, kA, {In::text(line, 4)}), ReadStatus::ok);
  EXPECT_EQ(line, "last");  // a last line without its line end
  EXPECT_EQ(c.io.read(14, kA, {In::text(line, 4)}, Branch::end), ReadStatus::end);
  // Past the end without a branch the run stops, and the message names the file.
  const RunEnd e = c.expect_stop([&] { c.io.read(14, kA, {In::text(line, 4)}); });
  EXPECT_EQ(e.message, "? End of file\n? READ statement on unit 14 (file \"" + path.string() + "\")\n");
  // Opened for reading only: a write ends the run.
  EXPECT_EQ(c.expect_stop([&] { c.io.write(14, kA, {"x"}); }).status, -1);
}

TEST(FileRecords, OpenWithoutANameAsksForIt) {
  const auto path = test_scratch_file("cloud columns.dat");
  ScriptedConsole asked(path.string() + "\n");
  // The name is read from the console as a whole line, so the blank inside "cloud columns.dat"
  // stays part of it.
  asked.io.open_unnamed(18, {.status = FileStatus::unknown});
  // f8.3 rounds to three decimals, right-aligned in eight columns, and 2x puts two blanks between
  // the fields.
  asked.io.write(18, Layout("(1x,i4,2x,f8.3,2x,f8.3)"), {1900, 0.5f, 1.25f});
  asked.io.write(18, Layout("(1x,i4,2x,f8.3,2x,f8.3)"), {1901, 0.75f, 1.0f});
  asked.io.close(18);
  EXPECT_EQ(asked.out(), "Enter file name for OPEN on UNIT 18: ");
  EXPECT_EQ(file_text(path), " 1900     0.500     1.250\n 1901     0.750     1.000\n");
}

TEST(FileRecords, CloseAllFlushesEveryUnit) {
  ScriptedConsole c;
  const auto one = test_scratch_file("one");
  const auto two = test_scratch_file("two");
  c.io.open(17, one.string(), {});
  c.io.open(26, two.string(), {});
  c.io.write(17, Layout("('a')"), {});
  // The $ leaves the "b" record open.
  c.io.write(26, Layout("('b',$)"), {});
  // Every open unit is closed, 17 and 26 here, and so no longer counts as open.
  c.io.close_all();
  EXPECT_FALSE(c.io.is_open(17));
  EXPECT_EQ(file_text(one), "a\n");
  EXPECT_EQ(file_text(two), "b\n");  // the record left open is ended at the close
}

}  // namespace
}  // namespace gralvo
