// List-directed input: a quoted text not closed on its line goes on on the
// next one; the line end adds nothing to the text.
#include <gtest/gtest.h>

#include <string>

#include "records/records.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

TEST(ListContinuation, QuotedTextAcrossLines) {
  struct Case {
    const char* input;
    const char* text;  // 8 characters
    std::int32_t number;
    ReadStatus status;
  };
  for (const Case& k : {
           Case{"'ab\ncd' 5\n", "abcd    ", 5, ReadStatus::ok},
           Case{"'ab\n\ncd'\n5\n", "abcd    ", 5, ReadStatus::ok},  // an empty line between
           Case{"\"a b\n c\",6\n", "a b c   ", 6, ReadStatus::ok},
           Case{"'it''\ns', 7\n", "it's    ", 7, ReadStatus::ok},    // a doubled quote, then the line end
           Case{"'ab'\n8\n", "ab      ", 8, ReadStatus::ok},        // a quote at the line end closes
           Case{"'a\nb\nc' 9\n", "abc     ", 9, ReadStatus::ok},
           Case{"'abc\n", "abc     ", -1, ReadStatus::end},  // the input ends inside the text
       }) {
    testing::ScriptedConsole c(k.input);
    std::string text;
    std::int32_t number = -1;
    EXPECT_EQ(c.io.read_list(kConsole, {In::text(text, 8), In(number)}, Branch::end), k.status) << k.input;
    EXPECT_EQ(text, k.text) << k.input;
    EXPECT_EQ(number, k.number) << k.input;
  }
}

}  // namespace
}  // namespace gralvo
