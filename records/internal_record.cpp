/*
 * Runs FormatEngine on a string instead of a unit. format_record collects the emitted records,
 * joins them with newlines and fits the result to a length; read_record feeds the engine one line
 * at a time and settles failures through the read statement's branches. A layout fault in either
 * one ends the run through run_time_error.
 */
#include "records/internal_record.hpp"

#include "records/edit.hpp"
#include "records/format_engine.hpp"
#include "records/run_end.hpp"

namespace gralvo {

std::string format_record(const Layout& layout, std::span<const Out> items, int length) {
  std::string result;
  bool first = true;
  try {
    // The `ends` flag is ignored: records are joined with '\n' whether or not the layout holds $,
    // and none is added at the end.
    FormatEngine::write(layout, items, kLongestRecord, [&](std::string_view record, bool) {
      if (!first) result.push_back('\n');
      first = false;
      result.append(record);
    });
  } catch (const LayoutFault& fault) {
    throw run_time_error(fault.reason, "WRITE statement on an internal record");
  }
  // A length of zero or less keeps the text as written.
  if (length > 0) result = edit::fit(result, length);
  return result;
}

std::string format_record(const Layout& layout, std::initializer_list<Out> items, int length) {
  return format_record(layout, std::span<const Out>(items.begin(), items.size()), length);
}

ReadStatus read_record(std::string_view record, const Layout& layout, std::span<const In> items, Branch branches) {
  // Each line of the text is one record.
  std::size_t at = 0;
  bool done = false;
  // Text after the last newline is a record of its own, even when empty: "ab\n" gives "ab", then
  // "", then the end.
  const FormatEngine::Next next = [&](std::string& r) {
    if (done) return false;
    const std::size_t cut = record.find('\n', at);
    r.assign(record.substr(at, cut == std::string_view::npos ? std::string_view::npos : cut - at));
    if (cut == std::string_view::npos) {
      done = true;
    } else {
      at = cut + 1;
    }
    return true;
  };
  const std::string statement = "READ statement on an internal record";
  try {
    FormatEngine::read(layout, items, next, "End of the internal record");
  } catch (const ReadFailure& failure) {
    return settle_read_failure(failure, branches, statement);
  } catch (const LayoutFault& fault) {
    throw run_time_error(fault.reason, statement);
  }
  return ReadStatus::ok;
}

ReadStatus read_record(std::string_view record, const Layout& layout, std::initializer_list<In> items,
                       Branch branches) {
  return read_record(record, layout, std::span<const In>(items.begin(), items.size()), branches);
}

}  // namespace gralvo
