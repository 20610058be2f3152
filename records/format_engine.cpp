/*
 * Runs a parsed layout for one statement. walk drives the node tree, repeating groups and
 * descriptors and reverting at the final parenthesis, and calls the handler's items_left,
 * next_item, data, edit and new_record. Writer builds output records column by column and hands
 * each one to emit; Reader pulls records through next and fills In items from fixed-width fields.
 * Both throw LayoutFault for a layout that runs on idle, and Writer also throws it for a record
 * beyond its longest length; Reader throws ReadFailure for bad fields and at end of input.
 * settle_read_failure maps such a failure onto the statement's branches.
 */
#include "records/format_engine.hpp"

#include <algorithm>
#include <vector>

#include "records/edit.hpp"
#include "records/layout_node.hpp"
#include "records/run_end.hpp"
#include "records/text_trim.hpp"

namespace gralvo {

namespace {

using Node = Layout::Node;
using Type = Node::Type;

// Steps of a layout (and characters written by its texts and blanks) allowed
// between two items: enough for any real layout, small enough that a layout
// which produces nothing but records or blanks ends soon.
constexpr std::int64_t kIdleSteps = 10'000'000;
// 64 << 20 is 67,108,864 characters.
constexpr std::size_t kIdleCharacters = std::size_t{64} << 20;

// Items are counted from one in messages: index 0 is "item 1".
std::string item_number(std::size_t index) { return "item " + std::to_string(index + 1); }

const char* descriptor_name(Type t) {
  switch (t) {
    case Type::integer: return "I";
    case Type::fixed: return "F";
    case Type::exp_d: return "D";
    case Type::exp_e: return "E";
    case Type::alpha: return "A";
    case Type::logical: return "L";
    default: return "?";
  }
}

// Walks the layout left to right, repeating groups and descriptors by their
// counts, stopping at a data descriptor (or a colon) when no item is left,
// and starting again at the reversion point when items remain at the final
// parenthesis. The handler does the transfers and positioning.
template <class Handler>
void walk(const Node& root, Handler& h) {
  struct Frame {
    const Node* group;
    std::size_t index;
    std::int64_t left;  // passes of the group still to make, this one included
    std::int64_t done;  // repetitions made of the current child
  };
  std::vector<Frame> stack;
  // The root gets one pass, so reaching its end goes to the reversion step rather than repeating
  // it.
  stack.push_back({&root, 0, 1, 0});
  std::int64_t idle = 0;
  for (;;) {
    // idle counts steps since the last data descriptor and is reset only when an item is
    // transferred.
    if (++idle > kIdleSteps) throw LayoutFault{"The layout runs on without transferring its items"};
    Frame& f = stack.back();
    if (f.index == f.group->children.size()) {
      // A group with repeat 3 starts with left 3; after the third pass left reaches 0, the frame
      // is popped and the parent moves past the group.
      if (--f.left > 0) {
        f.index = 0;
        continue;
      }
      stack.pop_back();
      if (!stack.empty()) {
        ++stack.back().index;
        continue;
      }
      // With items left at the final parenthesis, a new record begins and the walk resumes at
      // root.reversion; that part must hold a data descriptor, or no further item could ever be
      // consumed.
      if (!h.items_left()) return;
      if (!root.reversion_has_data) {
        throw LayoutFault{"No data edit descriptor in the layout for " + item_number(h.next_item())};
      }
      h.new_record();
      stack.push_back({&root, root.reversion, 1, 0});
      continue;
    }
    const Node& n = f.group->children[f.index];
    if (n.type == Type::group) {
      stack.push_back({&n, 0, n.repeat, 0});
      continue;
    }
    if (n.is_data()) {
      // The walk stops before a data descriptor once items run out: with (I3,' x',I3) and one
      // item, ' x' is written and the second I3 is not.
      if (!h.items_left()) return;
      h.data(n);
      idle = 0;
    } else if (n.type == Type::colon) {
      // A colon ends the walk when no items are left, so texts after it are not written.
      if (!h.items_left()) return;
    } else {
      h.edit(n);
    }
    // Each repetition of a non-group node is one step: 3I4 calls data three times before moving
    // on.
    if (++f.done >= n.repeat) {
      f.done = 0;
      ++f.index;
    }
  }
}

// Columns of the current record: a position, moved by X and T, and the
// characters written so far.
class Writer {
 public:
  // emit is held by reference and must outlive the writer; longest caps every column written or
  // moved to.
  Writer(std::span<const Out> items, std::size_t longest, const FormatEngine::Emit& emit)
      : items_(items), longest_(longest), emit_(emit) {}

  bool items_left() const { return next_ < items_.size(); }
  std::size_t next_item() const { return next_; }

  void data(const Node& n) {
    const std::size_t index = next_++;
    const Out& item = items_[index];
    idle_ = 0;
    using K = Out::Kind;
    auto wrong = [&]() -> LayoutFault {
      return LayoutFault{"Wrong type of " + item_number(index) + " for the " + descriptor_name(n.type) +
                         " edit descriptor"};
    };
    const bool numeric = item.kind() == K::integer || item.kind() == K::real || item.kind() == K::dbl;
    // Integer, real and double items all feed F, D and E; an integer is converted to double for
    // them.
    const double real = item.kind() == K::integer ? item.integer()
                        : item.kind() == K::real  ? static_cast<double>(item.real())
                                                  : item.dbl();
    switch (n.type) {
      case Type::integer:
        if (!numeric) throw wrong();
        if (item.kind() == K::integer) {
          put(edit::integer(item.integer(), n.width, n.digits, n.has_digits));
        } else {
          put(edit::truncated_integer(real, n.width, n.digits, n.has_digits));
        }
        break;
      case Type::fixed:
        if (!numeric) throw wrong();
        put(edit::fixed(real, n.width, n.digits));
        break;
      case Type::exp_d:
      case Type::exp_e:
        if (!numeric) throw wrong();
        put(edit::exponent(real, n.width, n.digits, n.exponent, n.type == Type::exp_d ? 'D' : 'E'));
        break;
      case Type::alpha:
        if (item.kind() != K::text) throw wrong();
        // A with no width writes the whole text, trailing blanks included.
        if (n.width == 0) {
          put(item.text());
        } else {
          put(edit::alpha(item.text(), n.width));
        }
        break;
      case Type::logical:
        if (item.kind() != K::logical) throw wrong();
        put(edit::logical(item.logical(), n.width));
        break;
      default:
        break;
    }
  }

  void edit(const Node& n) {
    switch (n.type) {
      case Type::text: put(n.text); break;
      case Type::skip: move_to(pos_ + static_cast<std::size_t>(n.width)); break;
      // Tn counts columns from one: T1 moves to column 0, T10 to column 9.
      case Type::tab: move_to(static_cast<std::size_t>(n.width) - 1); break;
      // TLn stops at column 0 rather than going below it.
      case Type::tab_left: move_to(pos_ - std::min(pos_, static_cast<std::size_t>(n.width))); break;
      case Type::tab_right: move_to(pos_ + static_cast<std::size_t>(n.width)); break;
      case Type::slash: end_record(); break;
      // $ only affects the last record, through the !dollar_ that finish passes as `ends`.
      case Type::dollar: dollar_ = true; break;
      default: break;
    }
  }

  void new_record() { end_record(); }

  // The record in progress is emitted even when empty, so a layout that writes nothing still
  // yields one record.
  void finish() { emit_(record_, !dollar_); }

 private:
  // Counts characters written and columns skipped since the last item; data resets the count.
  void idle(std::size_t characters) {
    idle_ += characters;
    if (idle_ > kIdleCharacters) throw LayoutFault{"The layout runs on without transferring its items"};
  }

  void move_to(std::size_t column) {
    if (column > longest_) too_long();
    // Only forward moves count toward the limit; moving left costs nothing.
    if (column > pos_) idle(column - pos_);
    pos_ = column;
  }

  // Writes at the position; blanks fill any gap left by X or T. A position
  // beyond the last character written does not lengthen the record by itself.
  void put(std::string_view s) {
    if (pos_ + s.size() > longest_) too_long();
    idle(s.size());
    // After X or T past the end, blanks fill up to the position: record "ab" at position 5 with
    // "c" gives "ab   c".
    if (pos_ > record_.size()) record_.resize(pos_, ' ');
    if (pos_ == record_.size()) {
      record_.append(s);
    } else {
      // Writing inside the record overwrites in place and lengthens it only when the text runs
      // past its end.
      if (pos_ + s.size() > record_.size()) record_.resize(pos_ + s.size());
      std::copy(s.begin(), s.end(), record_.begin() + static_cast<std::ptrdiff_t>(pos_));
    }
    pos_ += s.size();
  }

  void end_record() {
    // Each ended record counts as one idle character, so a layout of slashes alone also reaches
    // the limit.
    idle(1);
    emit_(record_, true);
    record_.clear();
    pos_ = 0;
  }

  [[noreturn]] void too_long() const {
    throw LayoutFault{"Output record longer than " + std::to_string(longest_) + " characters"};
  }

  std::span<const Out> items_;
  std::size_t next_ = 0;
  std::size_t longest_;
  const FormatEngine::Emit& emit_;
  std::string record_;
  std::size_t pos_ = 0;
  std::size_t idle_ = 0;
  bool dollar_ = false;
};

// Columns of the current input record, blank beyond its end.
class Reader {
 public:
  // next and end_reason are held by reference and as a view, so both must outlive the reader.
  Reader(std::span<const In> items, const FormatEngine::Next& next, std::string_view end_reason)
      : items_(items), next_record_(next), end_reason_(end_reason) {}

  // The first record is read before the walk, so empty input ends the read before any item is
  // filled.
  void start() { advance(); }

  bool items_left() const { return next_ < items_.size(); }
  std::size_t next_item() const { return next_; }

  void data(const Node& n) {
    const std::size_t index = next_++;
    const In& item = items_[index];
    using K = In::Kind;
    // A with no width takes the variable's length as the field width; a negative length gives
    // width 0.
    const int w = n.type == Type::alpha && n.width == 0 ? std::max(item.length(), 0) : n.width;
    const std::string f = field(static_cast<std::size_t>(w));
    auto bad = [&](const char* what) {
      const std::string shown(trim_blanks(f));
      throw ReadFailure{ReadStatus::error, std::string("Bad ") + what + " \"" + shown + "\" for " +
                                               item_number(index) + " in formatted input"};
    };
    auto wrong = [&]() {
      throw ReadFailure{ReadStatus::error, "Wrong type of " + item_number(index) + " for the " +
                                               descriptor_name(n.type) + " edit descriptor"};
    };
    switch (n.type) {
      case Type::integer: {
        if (item.kind() != K::integer) wrong();
        const auto v = edit::integer_field(f);
        if (!v) bad("integer");
        // bad always throws, so *v is reached only when the field converted.
        item.integer() = *v;
        break;
      }
      case Type::fixed:
      case Type::exp_d:
      case Type::exp_e:
        if (item.kind() == K::real) {
          const auto v = edit::float_field(f, n.digits);
          if (!v) bad("real number");
          item.real() = *v;
        } else if (item.kind() == K::dbl) {
          const auto v = edit::double_field(f, n.digits);
          if (!v) bad("real number");
          item.dbl() = *v;
        } else {
          wrong();
        }
        break;
      case Type::alpha:
        if (item.kind() != K::text) wrong();
        item.text() = edit::alpha_field(f, item.length());
        break;
      case Type::logical: {
        if (item.kind() != K::logical) wrong();
        const auto v = edit::logical_field(f);
        if (!v) bad("logical value");
        item.logical() = *v;
        break;
      }
      default:
        break;
    }
  }

  void edit(const Node& n) {
    switch (n.type) {
      case Type::text:  // a quoted text has nothing to read into
        throw ReadFailure{ReadStatus::error, "Quoted text in a layout used for input"};
      case Type::skip:
      // X and TR only move the position; a position past the record end yields blank fields.
      case Type::tab_right: pos_ += static_cast<std::size_t>(n.width); break;
      case Type::tab: pos_ = static_cast<std::size_t>(n.width) - 1; break;
      case Type::tab_left: pos_ -= std::min(pos_, static_cast<std::size_t>(n.width)); break;
      case Type::slash: advance(); break;
      default: break;
    }
  }

  void new_record() { advance(); }

 private:
  std::string field(std::size_t w) {
    std::string f;
    // Beyond the record the field is all blanks, and a field that crosses the end is padded:
    // record "abc", position 2, width 4 gives "c   ".
    if (pos_ < record_.size()) f = record_.substr(pos_, w);
    f.resize(w, ' ');
    pos_ += w;
    return f;
  }

  void advance() {
    // End of input becomes a ReadFailure with status end, carrying end_reason as its text.
    if (!next_record_(record_)) throw ReadFailure{ReadStatus::end, std::string(end_reason_)};
    pos_ = 0;
  }

  std::span<const In> items_;
  std::size_t next_ = 0;
  const FormatEngine::Next& next_record_;
  std::string_view end_reason_;
  std::string record_;
  std::size_t pos_ = 0;
};

}  // namespace

void FormatEngine::write(const Layout& layout, std::span<const Out> items, std::size_t longest, const Emit& emit) {
  Writer writer(items, longest, emit);
  walk(*layout.root_, writer);
  // The last record is emitted only after the walk returns; a LayoutFault thrown during the walk
  // skips it.
  writer.finish();
}

void FormatEngine::read(const Layout& layout, std::span<const In> items, const Next& next,
                        std::string_view end_reason) {
  Reader reader(items, next, end_reason);
  // The reader's first record must be fetched before the walk starts.
  reader.start();
  walk(*layout.root_, reader);
}

ReadStatus settle_read_failure(const ReadFailure& failure, Branch branches, const std::string& statement) {
  // Branch is a bit set: both (3) holds error (1) and end (2).
  const int taken = static_cast<int>(branches);
  if (failure.status == ReadStatus::error && (taken & static_cast<int>(Branch::error)) != 0) return ReadStatus::error;
  if (failure.status == ReadStatus::end && (taken & static_cast<int>(Branch::end)) != 0) return ReadStatus::end;
  // A failure whose branch the statement lacks ends the run with the run-time error report.
  throw run_time_error(failure.reason, statement);
}

}  // namespace gralvo
