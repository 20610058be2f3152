// Layouts against items: parsing, the edit descriptors in both directions,
// item exhaustion and reversion, and the bounds on runaway layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "records/internal_record.hpp"
#include "records/records.hpp"

namespace gralvo {
namespace {

std::string out(const char* layout, std::initializer_list<Out> items) { return format_record(Layout(layout), items); }

// The report of a run-time error: status -1, every line starting with "?".
void expect_report(const RunEnd& e, const std::string& fragment) {
  EXPECT_EQ(e.status, -1);
  ASSERT_FALSE(e.message.empty());
  EXPECT_EQ(e.message.back(), '\n');
  std::size_t start = 0;
  int lines = 0;
  while (start < e.message.size()) {
    EXPECT_EQ(e.message.compare(start, 2, "? "), 0) << e.message;
    start = e.message.find('\n', start) + 1;
    ++lines;
  }
  EXPECT_GE(lines, 2) << e.message;
  EXPECT_NE(e.message.find(fragment), std::string::npos) << e.message;
}

template <class F>
void expect_run_time_error(F&& f, const std::string& fragment) {
  try {
    f();
    ADD_FAILURE() << "no run-time error";
  } catch (const RunEnd& e) {
    expect_report(e, fragment);
  }
}

TEST(LayoutParse, AcceptsTheLayoutsOfTheProgram) {
  for (const char* text :
       {"(/13x,'Enter option [1-5] : ',$)", "(1x,100('YEAR',i4,'-',i4,2x))", "(12x,10(i6))", "(a8,i4)",
        "(1x'Gralvo RCS output.  Input File : ',a)", "(/13x'To define the number')",
        "(/13x,'Confirm Age Class Definitions :',)", "('age:',i4,'-',i4,)", "(1x,2i8,5f8.3,i8)", "(1x,3(a/))",
        "(73(a1))", "(2(2x,i8),t23,a)", "(a6,i4,10(i4,i3))", "(1x,21000(a9))", "(12x,  (i6))",
        "(/t10,'title of data:  '     ,a/)", "(/1x,'In sb1p2bw p is not in (0,24]. ',d17.10)", "(A8,I4,10I6)",
        "( 2X , I3 )", "(e12.4,e12.4e3,l2,i4.2,tl3,tr2,:,'x')", "(2x,i3)   trailing text is not looked at"}) {
    EXPECT_NO_THROW(Layout{text}) << text;
  }
}

TEST(LayoutParse, RejectsTextsThatAreNoLayout) {
  for (const char* text : {"", "i4", "(i4", "(2x,'abc)", "(q3)", "(f8)", "(f8.)", "(i)", "(3'abc')",
                           "(0(i4))", "(t)", "(i99999999)", "(1x,99999999999(i4))", "(l)", "(e9.2e0)"}) {
    expect_run_time_error([&] { Layout{text}; }, "Layout");
  }
  std::string deep(200, '(');
  deep += "i4" + std::string(200, ')');
  expect_run_time_error([&] { Layout{deep}; }, "nested");
}

struct OutputCase {
  const char* layout;
  std::vector<Out> items;
  const char* expected;
};

class Output : public ::testing::TestWithParam<OutputCase> {};

TEST_P(Output, WritesTheRecord) {
  const OutputCase& c = GetParam();
  EXPECT_EQ(format_record(Layout(c.layout), std::span<const Out>(c.items)), c.expected) << c.layout;
}

INSTANTIATE_TEST_SUITE_P(
    Records, Output,
    ::testing::Values(
        // Texts, blanks, tabs, new records; no carriage control in column 1.
        OutputCase{"(/13x,'Enter option [1-5] : ',$)", {}, "\n             Enter option [1-5] : "},
        OutputCase{"(1x'Gralvo RCS output.  Input File : ',a)", {"f.raw"}, " Gralvo RCS output.  Input File : f.raw"},
        OutputCase{"(/13x'To define')", {}, "\n             To define"},
        OutputCase{"(/13x,'Confirm Age Class Definitions :',)", {}, "\n             Confirm Age Class Definitions :"},
        OutputCase{"('it''s',\"a \"\"b\"\"\")", {}, "it'sa \"b\""},
        OutputCase{"(2(2x,i8),t23,a)", {1, 2, "x"}, "         1         2  x"},
        OutputCase{"(a,t2,a)", {"abcd", "X"}, "aXcd"},
        OutputCase{"(a,tl2,'Y',tr1,'Z')", {"abcd"}, "abYdZ"},
        OutputCase{"(a,5x)", {"ab"}, "ab"},  // positioning alone does not lengthen a record
        OutputCase{"(a,5x,a)", {"ab", "c"}, "ab     c"},
        OutputCase{"(1x,3(a/))", {"a", "b", "c"}, " a\nb\nc\n"},
        OutputCase{"(//1x,'x',/)", {}, "\n\n x\n"},
        OutputCase{"(3/)", {}, "\n\n\n"},
        // Item exhaustion: texts up to the next data descriptor.
        OutputCase{"(1x,100('YEAR',i4,'-',i4,2x))", {1, 2, 3, 4, 5, 6},
                   " YEAR   1-   2  YEAR   3-   4  YEAR   5-   6  YEAR"},
        OutputCase{"('ab',i3,'c')", {}, "ab"},
        OutputCase{"('age:',i4,'-',i4,)", {3, 4}, "age:   3-   4"},
        OutputCase{"(1x,21000(a9))", {"a", "b"}, "         a        b"},
        OutputCase{"(i2,:,' more')", {1}, " 1"},
        // Reversion: at the last group of the outer level, with its count.
        OutputCase{"(a6,i4,2(i4,i3))", {"ab", 1, 2, 3, 4, 5, 6, 7, 8, 9}, "    ab   1   2  3   4  5\n   6  7   8  9"},
        OutputCase{"(i3,2(i2,(i2)))", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "  1 2 3 4 5\n 6 7 8 9"},
        OutputCase{"(i3,(i2,i2))", {1, 2, 3, 4, 5, 6, 7}, "  1 2 3\n 4 5\n 6 7"},
        OutputCase{"(12x,  (i6))", {1, 2}, "                 1\n     2"},
        OutputCase{"(i2,i3)", {1, 2, 3}, " 1  2\n 3"},
        // Integers.
        OutputCase{"(i4,i4,i4,i1)", {-123, -1234, 0, 0}, "-123****   00"},
        OutputCase{"(i4.3,i4.3,i4.0)", {5, -5, 0}, " 005-005    "},
        OutputCase{"(i4,i4,i12)", {1.0e10f, -7.9f, 2147483647.0}, "****  -7  2147483647"},
        OutputCase{"(i4)", {int_item(1.0e10)}, "****"},
        OutputCase{"(i4,i4,i4)", {int_item(-2.7), nint_item(-2.5), nint_item(2.5)}, "  -2  -3   3"},
        // Fixed point: rounding of the stored value, signs, the optional zero.
        OutputCase{"(f8.3,f8.3,f8.3)", {0.0005f, -0.0004f, -0.0005f}, "   0.001  -0.000  -0.001"},
        OutputCase{"(f6.0,f6.0,f6.0)", {25.0f, -0.4f, 2.5f}, "   25.   -0.    2."},
        OutputCase{"(f4.3,f5.3,f5.3,f4.3)", {0.5f, 0.5f, -0.5f, -0.5f}, ".5000.500-.500****"},
        OutputCase{"(f3.0,f2.1,f1.0)", {0.0f, 0.0f, 0.0f}, " 0..0*"},
        OutputCase{"(f8.2,f8.2,f8.1)", {2.675f, 1.005, 0.35f}, "    2.67    1.00     0.3"},
        OutputCase{"(f8.3,f7.3,f8.1)", {999.9996f, 999.9996f, 1.0e10f}, "1000.000***************"},
        OutputCase{"(f7.3)", {12}, " 12.000"},
        OutputCase{"(1x,2(f5.0,2x),4f7.3)", {1985.0f, 1990.0f, 0.1234f, 1.0f, -2.5f, 10.0f},
                   " 1985.  1990.    0.123  1.000 -2.500 10.000"},
        // Exponent forms.
        OutputCase{"(d17.10)", {10.0}, " 0.1000000000D+02"},
        OutputCase{"(d17.10)", {-0.0}, "-0.0000000000D+00"},
        OutputCase{"(d12.5,d12.5)", {1.0e100, 1.0e-100}, " 0.10000+101 0.10000D-99"},
        OutputCase{"(d10.5,d9.5,d10.5)", {1.0, 1.0, -1.0}, ".10000D+01*******************"},
        OutputCase{"(d12.3,d12.3)", {9.9996, 0.0}, "   0.100D+02   0.000D+00"},
        OutputCase{"(e12.4,e12.4e3)", {1.0f, -1.5e-5}, "  0.1000E+01-0.1500E-004"},
        // Characters and logicals.
        OutputCase{"(a3,'|',a8,'|',a)", {"abcdef", "abc", "whole text  "}, "abc|     abc|whole text  "},
        OutputCase{"(73(a1))", {"a", "b"}, "ab"},
        OutputCase{"(l3,l1)", {false, true}, "  FT"}));

TEST(Output, JoinsRecordsAndCutsOrPadsToTheVariable) {
  static const Layout kI2("(i2)");
  std::string text = "(12x,  (i6))";
  text.replace(5, 2, format_record(kI2, {10}, 2));
  EXPECT_EQ(text, "(12x,10(i6))");
  EXPECT_EQ(format_record(Layout("(a,'-',i2)"), {"ab", 3}, 8), "ab- 3   ");
  EXPECT_EQ(format_record(Layout("(a)"), {"abcdef"}, 4), "abcd");
}

TEST(Output, FaultsOfTheStatementEndTheRun) {
  expect_run_time_error([] { out("(i4)", {"text"}); }, "item 1");
  expect_run_time_error([] { out("(a)", {5}); }, "item 1");
  expect_run_time_error([] { out("(1x,'no data')", {1}); }, "item 1");
  expect_run_time_error([] { out("(i3,('x'))", {1, 2}); }, "item 2");
}

// No layout may run without bound, whatever its counts: each one ends with the
// report (a layout that ran on would never return and meet the test's time
// limit in tests/CMakeLists.txt instead).
TEST(Output, RunawayLayoutsAreStopped) {
  for (const char* text : {"(2000000000(2000000000(/)))", "(2000000000(2000000000(t1)))", "(2000000000('x'))",
                           "(2000000000(2000000000()))", "(2000000000x,'a')", "(2000000000(1000000x/))"}) {
    expect_run_time_error([&] { out(text, {}); }, "");
  }
  // Items that keep the layout going still meet the longest record.
  expect_run_time_error([] { out("(2000000000(a))", {std::string(5000000, 'a')}); }, "longer");
}

// ---------------------------------------------------------------------------
// Input from an internal record.

struct IntegerCase {
  const char* layout;
  const char* record;
  std::int32_t expected;
};

TEST(Input, Integers) {
  for (const IntegerCase& c : std::vector<IntegerCase>{{"(i2)", "123", 12},
                                                       {"(i2)", "", 0},
                                                       {"(i4)", " 1 2", 12},
                                                       {"(i4)", "  -7", -7},
                                                       {"(i4)", "+7  ", 7},
                                                       {"(3x,i2)", "abc42", 42},
                                                       {"(t4,i2)", "abc42", 42},
                                                       {"(a1,tl1,i2)", "42", 42},
                                                       {"(i11)", "-2147483648", -2147483647 - 1}}) {
    std::int32_t v = -99;
    std::string skip;
    const Layout layout(c.layout);
    const ReadStatus s = std::string(c.layout).find('a') != std::string::npos
                             ? read_record(c.record, layout, {In::text(skip, 1), v})
                             : read_record(c.record, layout, {v});
    EXPECT_EQ(s, ReadStatus::ok) << c.layout << " " << c.record;
    EXPECT_EQ(v, c.expected) << c.layout << " on \"" << c.record << "\"";
  }
  for (const char* bad : {"x", "1x", "-", "+", "1-2", "9999999999", "1.0"}) {
    std::int32_t v = 5;
    EXPECT_EQ(read_record(bad, Layout("(i10)"), {v}, Branch::error), ReadStatus::error) << bad;
  }
}

struct RealCase {
  const char* layout;
  const char* record;
  double expected;
};

TEST(Input, Reals) {
  for (const RealCase& c : std::vector<RealCase>{{"(f6.2)", "45", 0.45},
                                                 {"(f6.2)", "45.", 45.0},
                                                 {"(f6.2)", "", 0.0},
                                                 {"(f6.2)", " -.5", -0.5},
                                                 {"(f6.2)", "1e3", 10.0},
                                                 {"(f6.2)", "1.5+2", 150.0},
                                                 {"(f6.2)", "1.5d2", 150.0},
                                                 {"(f8.0)", "  12 345", 12345.0},
                                                 {"(d10.3)", "1234", 1.234},
                                                 {"(e10.3)", "-2.5E-1", -0.25}}) {
    float f = -99.0f;
    double d = -99.0;
    EXPECT_EQ(read_record(c.record, Layout(c.layout), {f}), ReadStatus::ok);
    EXPECT_EQ(read_record(c.record, Layout(c.layout), {d}), ReadStatus::ok);
    EXPECT_FLOAT_EQ(f, static_cast<float>(c.expected)) << c.layout << " on \"" << c.record << "\"";
    EXPECT_DOUBLE_EQ(d, c.expected) << c.layout << " on \"" << c.record << "\"";
  }
  for (const char* bad : {"x", "1e", "1.2.3", "1e3x", "1e999", "1e99999"}) {
    float f = 5.0f;
    EXPECT_EQ(read_record(bad, Layout("(f6.2)"), {f}, Branch::error), ReadStatus::error) << bad;
  }
}

TEST(Input, CharactersKeepTheRightmostOrPadOnTheRight) {
  std::string a, b, c, d;
  ASSERT_EQ(read_record("abcdefgh", Layout("(a4,a2,a)"), {In::text(a, 2), In::text(b, 4), In::text(c, 3)}),
            ReadStatus::ok);
  EXPECT_EQ(a, "cd");    // shorter than the field: the rightmost characters
  EXPECT_EQ(b, "ef  ");  // longer: padded on the right
  EXPECT_EQ(c, "gh ");   // A alone: the variable's length, blanks past the record
  ASSERT_EQ(read_record("a short line", Layout("(a)"), {In::text(d, 20)}), ReadStatus::ok);
  EXPECT_EQ(d, "a short line        ");
  ASSERT_EQ(read_record("a longer line than the variable", Layout("(a)"), {In::text(d, 8)}), ReadStatus::ok);
  EXPECT_EQ(d, "a longer");
}

TEST(Input, LogicalsSlashesAndReversion) {
  bool t = false, f = true;
  ASSERT_EQ(read_record(" .t  F", Layout("(l3,l3)"), {t, f}), ReadStatus::ok);
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(read_record("x", Layout("(l2)"), {t}, Branch::error), ReadStatus::error);

  std::int32_t a = 0, b = 0, c = 0;
  ASSERT_EQ(read_record("1\n2\n3\n4", Layout("(i1/i1)"), {a, b, c}), ReadStatus::ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);  // reversion to the start reads the next record
  // The slash after the last item is still taken, and needs a fourth record.
  EXPECT_EQ(read_record("1\n2\n3", Layout("(i1/i1)"), {a, b, c}, Branch::end), ReadStatus::end);

  // The first line of a decade file, then a value line of ten fields.
  std::string id;
  std::int32_t year = 0;
  ASSERT_EQ(read_record("CAM011  1530", Layout("(a8,i4)"), {In::text(id, 8), year}), ReadStatus::ok);
  EXPECT_EQ(id, "CAM011  ");
  EXPECT_EQ(year, 1530);
  std::vector<std::int32_t> v(10, -1);
  std::vector<In> items(v.begin(), v.end());
  ASSERT_EQ(read_record("CAM011  1530   112   123   999", Layout("(12x,10(i6))"), items), ReadStatus::ok);
  EXPECT_EQ(v[0], 112);
  EXPECT_EQ(v[2], 999);
  EXPECT_EQ(v[9], 0);
}

TEST(Input, UnguardedFailuresEndTheRun) {
  std::int32_t v = 0;
  expect_run_time_error([&] { read_record("x", Layout("(i2)"), {v}); }, "\"x\"");
  expect_run_time_error([&] { read_record("x", Layout("(i2)"), {v}, Branch::end); }, "item 1");
  expect_run_time_error([&] { read_record("1", Layout("(i1/i1)"), {v, v}, Branch::error); }, "End");
  float f = 0.0f;
  expect_run_time_error([&] { read_record("1", Layout("(i1)"), {f}); }, "item 1");
  // A quoted text has nothing to read into: an error, wherever it stands.
  EXPECT_EQ(read_record("  123", Layout("('ab',i3)"), {v}, Branch::error), ReadStatus::error);
  EXPECT_EQ(read_record("  123", Layout("(i3,'ab')"), {v}, Branch::error), ReadStatus::error);
  expect_run_time_error([&] { read_record("  123", Layout("(2x,'a',i3)"), {v}, Branch::end); }, "Quoted text");
}

}  // namespace
}  // namespace gralvo
