// Parsing a layout text into its tree, once, when the Layout is built.
#include <cctype>

#include "records/layout_node.hpp"
#include "records/quoted_text.hpp"
#include "records/run_end.hpp"

namespace gralvo {

namespace {

using Node = Layout::Node;

// Each limit is checked digit by digit in number(), so a value never passes it; kMaxCount is the
// largest 32-bit int, which keeps the cast of an nX count to int exact.
constexpr std::int64_t kMaxCount = 2147483647;  // repeat counts, nX and Tn
constexpr std::int64_t kMaxWidth = 1000000;      // field widths and decimals
constexpr int kMaxDepth = 100;                   // nesting of groups

class Parser {
 public:
  // Builds s_ without blanks and tabs outside quotes, and where_ with each kept character's index
  // in the text: for "( i3)" s_ is "(i3)" and where_ is {0, 2, 3, 4}. Toggling on the quote
  // character keeps a doubled quote inside the text.
  explicit Parser(std::string_view text) : text_(text) {
    // Blanks mean nothing in a layout except inside a quoted text.
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (quote == 0 && (c == ' ' || c == '\t')) continue;
      if (quote == 0 && (c == '\'' || c == '"')) {
        quote = c;
      } else if (quote != 0 && c == quote) {
        quote = 0;
      }
      s_.push_back(c);
      where_.push_back(i);
    }
  }

  Node parse() {
    Node root;
    if (at_end() || s_[i_] != '(') fail("the layout does not start with (");
    ++i_;
    parse_group(root, 1);
    // Whatever follows the closing parenthesis is not looked at.
    finish(root);
    // The reversion point is the index of the last group among the root's children, or 0 if there
    // is none: for "(a,(i3),2(f5.2),a)" it is 2.
    root.reversion = 0;
    for (std::size_t k = 0; k < root.children.size(); ++k)
      if (root.children[k].type == Node::Type::group) root.reversion = k;
    for (std::size_t k = root.reversion; k < root.children.size(); ++k)
      root.reversion_has_data = root.reversion_has_data || root.children[k].has_data;
    return root;
  }

 private:
  bool at_end() const { return i_ >= s_.size(); }
  char peek() const { return at_end() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(s_[i_]))); }

  [[noreturn]] void fail(const std::string& what) const {
    // The column counts from 1 in the original text, blanks included; with the cursor past the end
    // it is one past the text's length.
    const std::size_t column = i_ < where_.size() ? where_[i_] + 1 : text_.size() + 1;
    throw run_time_error("Layout cannot be interpreted: " + what + " (character " + std::to_string(column) + ")",
                         "Layout " + std::string(text_));
  }

  // Digits at the cursor, if any.
  bool number(std::int64_t& value, std::int64_t limit, const char* what) {
    // Returns false with the cursor unmoved when no digit stands there. The limit is checked after
    // each digit, so the value cannot overflow: with limit 9, "12" fails at 12.
    if (at_end() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) return false;
    value = 0;
    while (!at_end() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      value = value * 10 + (s_[i_] - '0');
      if (value > limit) fail(std::string(what) + " too large");
      ++i_;
    }
    return true;
  }

  // A missing width gives 0 only when it is optional, as for a bare A; a width written as 0 always
  // fails.
  int width(bool required, const char* descriptor) {
    std::int64_t w = 0;
    if (!number(w, kMaxWidth, "field width")) {
      if (required) fail(std::string("width missing after ") + descriptor);
      return 0;
    }
    if (w == 0) fail(std::string("zero width for ") + descriptor);
    return static_cast<int>(w);
  }

  int decimals(const char* descriptor) {
    if (peek() != '.') fail(std::string("period missing in ") + descriptor);
    ++i_;
    std::int64_t d = 0;
    if (!number(d, kMaxWidth, "number of decimals")) fail(std::string("decimals missing in ") + descriptor);
    return static_cast<int>(d);
  }

  void parse_group(Node& group, int depth) {
    // The root group has depth 1, so at most 99 groups can nest inside it.
    if (depth > kMaxDepth) fail("groups nested too deeply");
    for (;;) {
      if (at_end()) fail("closing parenthesis missing");
      const char c = s_[i_];
      if (c == ')') {
        ++i_;
        return;
      }
      if (c == ',') {  // commas only separate; one may be missing or stand before ')'
        ++i_;
        continue;
      }
      // Anything else starts an item, so items need no comma between them: "(i3a)" gives I3 and A.
      group.children.push_back(parse_item(depth));
    }
  }

  // One item of a group: an optional repeat count, then what it counts.
  Node parse_item(int depth) {
    std::int64_t count = 0;
    const bool counted = number(count, kMaxCount, "repeat count");
    // A count written as 0 is refused; without a count the item is taken once.
    if (counted && count == 0) fail("zero repeat count");
    if (at_end()) fail("closing parenthesis missing");
    const std::int64_t repeat = counted ? count : 1;
    Node n;
    switch (peek()) {
      case '(':
        ++i_;
        n.type = Node::Type::group;
        n.repeat = repeat;
        parse_group(n, depth + 1);
        return n;
      case 'x':
        ++i_;
        n.type = Node::Type::skip;
        // For nX the count is the number of positions to skip, so a bare X skips 1.
        n.width = static_cast<int>(repeat);
        return n;
      case '/':
        ++i_;
        n.type = Node::Type::slash;
        n.repeat = repeat;
        return n;
      case '\'':
      case '"':
      case '$':
      case ':':
      case 't':
        if (counted) fail(std::string("a count cannot stand before ") + s_[i_]);
        return uncounted_item();
      default:
        return data_item(repeat);
    }
  }

  // A quoted text, $, : or a tab, none of which takes a count.
  Node uncounted_item() {
    Node n;
    switch (peek()) {
      case '\'':
      case '"': {
        n.type = Node::Type::text;
        const char quote = s_[i_];
        i_ = scan_quoted(s_, i_ + 1, quote, n.text);
        // Moving the cursor to the end makes fail report the column one past the text.
        if (i_ == std::string_view::npos) {
          i_ = s_.size();
          fail("quoted text not closed");
        }
        return n;
      }
      case '$':
        ++i_;
        n.type = Node::Type::dollar;
        return n;
      case ':':
        ++i_;
        n.type = Node::Type::colon;
        return n;
      default:
        return tab_item();
    }
  }

  // Tn, TLn or TRn.
  Node tab_item() {
    Node n;
    ++i_;
    n.type = Node::Type::tab;
    if (peek() == 'l' || peek() == 'r') {
      n.type = peek() == 'l' ? Node::Type::tab_left : Node::Type::tab_right;
      ++i_;
    }
    std::int64_t col = 0;
    if (!number(col, kMaxWidth, "column")) fail("column missing after T");
    // Only plain T needs a column of at least 1; TL0 and TR0 pass.
    if (col == 0 && n.type == Node::Type::tab) fail("column 0 for T");
    n.width = static_cast<int>(col);
    return n;
  }

  // An edit descriptor that takes or gives a value: I, F, D, E, A or L with
  // its width and digits.
  Node data_item(std::int64_t repeat) {
    Node n;
    n.repeat = repeat;
    const char c = peek();
    // The letter is consumed before the switch; the default case steps back so fail points at that
    // letter.
    ++i_;
    switch (c) {
      case 'i':
        n.type = Node::Type::integer;
        n.width = width(true, "I");
        // has_digits tells I3.0 apart from I3, since digits is 0 in both.
        if (peek() == '.') {
          ++i_;
          std::int64_t m = 0;
          if (!number(m, kMaxWidth, "minimum digits")) fail("digits missing in I");
          n.digits = static_cast<int>(m);
          n.has_digits = true;
        }
        return n;
      case 'f':
        n.type = Node::Type::fixed;
        n.width = width(true, "F");
        n.digits = decimals("F");
        return n;
      case 'd':
        n.type = Node::Type::exp_d;
        n.width = width(true, "D");
        n.digits = decimals("D");
        return n;
      case 'e':
        n.type = Node::Type::exp_e;
        n.width = width(true, "E");
        n.digits = decimals("E");
        if (peek() == 'e') {
          ++i_;
          std::int64_t e = 0;
          // The exponent width must be 1 to 9: E10.3E12 fails as too large, E10.3E0 as missing.
          if (!number(e, 9, "exponent width") || e == 0) fail("exponent width missing in E");
          n.exponent = static_cast<int>(e);
        }
        return n;
      case 'a':
        n.type = Node::Type::alpha;
        n.width = width(false, "A");
        return n;
      case 'l':
        n.type = Node::Type::logical;
        n.width = width(true, "L");
        return n;
      default:
        --i_;
        fail(std::string("unknown edit descriptor ") + s_[i_]);
    }
  }

  static bool finish(Node& n) {
    n.has_data = n.is_data();
    // finish(child) stands first in the || so every child is visited and marked, even after one
    // has data.
    for (Node& child : n.children) n.has_data = finish(child) || n.has_data;
    return n.has_data;
  }

  // text_ views the caller's text, which must outlive the Parser; the Layout constructor uses it
  // only within its own initializer.
  std::string_view text_;
  std::string s_;                  // the text without its blanks
  std::vector<std::size_t> where_; // position of each kept character in the text
  std::size_t i_ = 0;
};

}  // namespace

// A text that cannot be parsed throws out of the constructor, so no Layout is ever made from it.
Layout::Layout(std::string_view text) : text_(text), root_(std::make_unique<Node>(Parser(text).parse())) {}
Layout::~Layout() = default;
Layout::Layout(Layout&&) noexcept = default;
Layout& Layout::operator=(Layout&&) noexcept = default;

}  // namespace gralvo
