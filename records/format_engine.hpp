// The engine that runs a parsed layout against the items of one statement.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "records/items.hpp"
#include "records/layout.hpp"

namespace gralvo {

// A read that did not succeed: a conversion error or the end of the input,
// which the statement's branches may take.
struct ReadFailure {
  ReadStatus status;
  std::string reason;
};

// A statement that cannot go on whatever its branches: an item of the wrong
// type, a record beyond its longest length, a layout that runs on without
// transferring its items.
struct LayoutFault {
  std::string reason;
};

class FormatEngine {
 public:
  // Hands each record of the statement to `emit` with `ends` true when the
  // record is finished by a new line, false for the last record of a
  // statement whose layout holds $. `longest` bounds the length of a record.
  using Emit = std::function<void(std::string_view record, bool ends)>;
  static void write(const Layout& layout, std::span<const Out> items, std::size_t longest, const Emit& emit);

  // `next` gives the next input record, false at the end of the input
  // (`end_reason` then names it). Throws ReadFailure or LayoutFault.
  using Next = std::function<bool(std::string& record)>;
  static void read(const Layout& layout, std::span<const In> items, const Next& next, std::string_view end_reason);
};

// What a read's failure gives a statement with these branches: the status
// of the branch that takes it, or else the run-time error report naming the
// failure and `statement`.
ReadStatus settle_read_failure(const ReadFailure& failure, Branch branches, const std::string& statement);

// The longest output record of a unit without a record length.
inline constexpr std::size_t kLongestRecord = std::size_t{1} << 22;

}  // namespace gralvo
