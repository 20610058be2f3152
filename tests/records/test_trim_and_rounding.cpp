// The shared text and number helpers, variant against variant: trailing
// blanks with or without tabs, and the two saturating roundings with their
// different answers for NaN and for values past the int range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

#include "records/rounding.hpp"
#include "records/text_trim.hpp"

namespace gralvo {
namespace {

TEST(TrimHelpers, BlanksAloneOrBlanksAndTabs) {
  struct Case {
    std::string_view text;
    std::string_view blanks;
    std::string_view blanks_and_tabs;
  };
  for (const Case& k : {
           Case{"", "", ""},
           Case{"   ", "", ""},
           Case{"abc", "abc", "abc"},
           Case{"  a b  ", "  a b", "  a b"},
           Case{"78\t", "78\t", "78"},  // the tab that spoils a field stays in its message
           Case{"x.raw \t ", "x.raw \t", "x.raw"},  // a typed name loses all trailing white space
           Case{"\t", "\t", ""},
           Case{"a\tb ", "a\tb", "a\tb"},  // only what trails goes
       }) {
    EXPECT_EQ(trim_blanks(k.text), k.blanks) << '"' << k.text << '"';
    EXPECT_EQ(trim_blanks_and_tabs(k.text), k.blanks_and_tabs) << '"' << k.text << '"';
  }
}

TEST(RoundingHelpers, HalvesAwayFromZeroAndEachVariantsEnds) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float v;
    int to_int_ends;
    int held;
  };
  for (const Case& k : {
           Case{0.0f, 0, 0},
           Case{2.5f, 3, 3},
           Case{-2.5f, -3, -3},
           Case{2.4999998f, 2, 2},
           Case{-0.5f, -1, -1},
           Case{2147483520.0f, 2147483520, 2147483520},  // the largest float below 2^31: exact in both
           Case{2147483648.0f, INT_MAX, 2147483520},
           Case{-2147483648.0f, INT_MIN, -2147483520},
           Case{1.0e30f, INT_MAX, 2147483520},
           Case{kInf, INT_MAX, 2147483520},
           Case{-kInf, INT_MIN, -2147483520},
           Case{kNan, INT_MAX, 0},  // asterisks in a narrow field; an offset that moves nothing
       }) {
    EXPECT_EQ(nearest_int(k.v), k.to_int_ends) << k.v;
    EXPECT_EQ(nearest_int_held(k.v), k.held) << k.v;
  }
  // The held ends leave room for the offset plus one of a window's first point.
  EXPECT_LT(nearest_int_held(kInf), INT_MAX);
}

}  // namespace
}  // namespace gralvo
