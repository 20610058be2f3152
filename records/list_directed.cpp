// List-directed records: values separated by blanks, commas or line ends,
// read over as many lines as needed, and the line a list-directed write makes.
#include "records/list_directed.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "records/edit.hpp"
#include "records/quoted_text.hpp"

namespace gralvo {

namespace {

// The next entry of a list-directed read, lines read as needed:
//  - a value: a quoted text, or a word ended by a blank, a comma, a slash or
//    the end of the line;
//  - a null value: a comma with nothing but blanks before it since the last
//    value's separator (or since the start of the read); the item keeps what
//    it held;
//  - a slash: the read ends there and the remaining items keep what they held.
// "r*c" stands for r copies of the value c, and "r*" for r null values.
class ListScanner {
 public:
  enum class Kind { value, null, slash, end };

  struct Entry {
    Kind kind = Kind::end;
    std::string text;
    bool quoted = false;
  };

  explicit ListScanner(const FormatEngine::Next& next) : next_(next) {}

  // Throws ReadFailure for a repeat count of zero.
  Entry next(std::size_t item) {
    if (repeat_left_ > 0) {
      --repeat_left_;
      return repeated_;
    }
    for (;;) {
      while (started_ && pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
      if (!started_ || pos_ == line_.size()) {
        if (!next_(line_)) return Entry{};
        started_ = true;
        pos_ = 0;
        continue;
      }
      if (line_[pos_] != ',') break;
      ++pos_;
      if (!after_value_) return Entry{Kind::null, "", false};
      after_value_ = false;  // the comma closes the value before it
    }
    if (line_[pos_] == '/') return Entry{Kind::slash, "", false};
    after_value_ = true;

    // A repeat count: digits followed by '*'.
    std::size_t star = pos_;
    while (star < line_.size() && line_[star] >= '0' && line_[star] <= '9') ++star;
    if (star > pos_ && star < line_.size() && line_[star] == '*') {
      std::int64_t count = 0;
      for (std::size_t k = pos_; k < star && count <= kMaxRepeat; ++k) count = count * 10 + (line_[k] - '0');
      if (count == 0 || count > kMaxRepeat) {
        throw ReadFailure{ReadStatus::error,
                          "Bad repeat count for item " + std::to_string(item + 1) + " in list input"};
      }
      pos_ = star + 1;
      repeated_ = pos_ == line_.size() || ends_value(line_[pos_]) ? Entry{Kind::null, "", false} : value();
      repeat_left_ = count - 1;
      return repeated_;
    }
    return value();
  }

 private:
  static constexpr std::int64_t kMaxRepeat = 2147483647;

  static bool is_blank(char c) { return c == ' ' || c == '\t'; }
  static bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

  Entry value() {
    Entry e{Kind::value, "", false};
    const char c = line_[pos_];
    e.quoted = c == '\'' || c == '"';
    if (e.quoted) {
      pos_ = scan_quoted(line_, pos_ + 1, c, e.text);
      // A text not closed on its line goes on on the next one (the line end
      // adds nothing to it); the end of the input ends it with what was read.
      while (pos_ == std::string::npos) {
        if (!next_(line_)) {
          line_.clear();
          pos_ = 0;
          break;
        }
        pos_ = scan_quoted(line_, 0, c, e.text);
      }
      return e;
    }
    while (pos_ < line_.size() && !ends_value(line_[pos_])) e.text.push_back(line_[pos_++]);
    return e;
  }

  const FormatEngine::Next& next_;
  std::string line_;
  std::size_t pos_ = 0;
  bool started_ = false;
  bool after_value_ = false;  // a value was taken and its separator not yet passed
  std::int64_t repeat_left_ = 0;
  Entry repeated_;
};

}  // namespace

void read_list_items(std::span<const In> items, const FormatEngine::Next& next, std::string_view end_reason) {
  ListScanner scanner(next);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const In& item = items[k];
    const ListScanner::Entry entry = scanner.next(k);
    if (entry.kind == ListScanner::Kind::end) throw ReadFailure{ReadStatus::end, std::string(end_reason)};
    if (entry.kind == ListScanner::Kind::slash) return;
    if (entry.kind == ListScanner::Kind::null) continue;
    const std::string& token = entry.text;
    const bool was_quoted = entry.quoted;
    auto bad = [&](const char* what) {
      throw ReadFailure{ReadStatus::error, std::string("Bad ") + what + " \"" + token + "\" for item " +
                                               std::to_string(k + 1) + " in list input"};
    };
    switch (item.kind()) {
      case In::Kind::integer: {
        const auto v = was_quoted ? std::nullopt : edit::integer_value(token);
        if (!v) bad("integer");
        item.integer() = *v;
        break;
      }
      case In::Kind::real: {
        const auto v = was_quoted ? std::nullopt : edit::float_value(token);
        if (!v) bad("real number");
        item.real() = *v;
        break;
      }
      case In::Kind::dbl: {
        const auto v = was_quoted ? std::nullopt : edit::double_value(token);
        if (!v) bad("real number");
        item.dbl() = *v;
        break;
      }
      case In::Kind::logical: {
        const auto v = was_quoted ? std::nullopt : edit::logical_value(token);
        if (!v) bad("logical value");
        item.logical() = *v;
        break;
      }
      case In::Kind::text:
        item.text() = edit::fit(token, item.length());
        break;
    }
  }
}

std::string list_line(std::span<const Out> items) {
  std::string line;
  bool after_text = false;
  for (const Out& item : items) {
    const bool text = item.kind() == Out::Kind::text;
    if (!(text && after_text)) line.push_back(' ');
    switch (item.kind()) {
      case Out::Kind::text: line.append(item.text()); break;
      case Out::Kind::integer: line.append(edit::list_integer(item.integer())); break;
      case Out::Kind::real: line.append(edit::list_real(item.real(), true)); break;
      case Out::Kind::dbl: line.append(edit::list_real(item.dbl(), false)); break;
      case Out::Kind::logical: line.push_back(item.logical() ? 'T' : 'F'); break;
    }
    after_text = text;
  }
  if (items.empty()) line.push_back(' ');
  return line;
}

}  // namespace gralvo
