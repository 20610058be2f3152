// The one scanner of quoted texts that layouts and list-directed input share.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "records/quoted_text.hpp"

namespace gralvo {
namespace {

TEST(QuotedText, ScansToTheClosingQuote) {
  constexpr std::size_t kOpen = std::string_view::npos;
  struct Case {
    std::string_view s;  // from the character after the opening quote
    char quote;
    std::string text;
    std::size_t end;
  };
  const Case cases[] = {
      {"abc',x", '\'', "abc", 4},
      {"it''s'", '\'', "it's", 6},
      {"say \"\"hi\"\"\"", '"', "say \"hi\"", 11},
      {"a'b\"", '"', "a'b", 4},      // the other quote is an ordinary character
      {"'", '\'', "", 1},            // empty text
      {"ab''", '\'', "ab'", kOpen},  // a doubled quote at the end does not close
      {"ab'", '\'', "ab", 3},        // a quote at the very end closes
      {"abc", '\'', "abc", kOpen},
      {"", '\'', "", kOpen},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.s));
    std::string text = "<";
    EXPECT_EQ(scan_quoted(k.s, 0, k.quote, text), k.end);
    EXPECT_EQ(text, "<" + k.text);
  }
}

}  // namespace
}  // namespace gralvo
