// Internal records: a write into, or a read from, a character variable, with
// a layout, as a statement on a unit would write or read it.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "records/items.hpp"
#include "records/layout.hpp"

namespace gralvo {

// The text `layout` writes with `items`, padded or cut to `length` characters
// when length > 0; a layout that produces several records joins them with
// '\n'. A layout fault ends the run with the run-time error report.
// read_record reads `items` from `record` (each line of it one record), with
// the branches of a read statement.
std::string format_record(const Layout& layout, std::span<const Out> items, int length = 0);
std::string format_record(const Layout& layout, std::initializer_list<Out> items, int length = 0);
ReadStatus read_record(std::string_view record, const Layout& layout, std::span<const In> items,
                       Branch branches = Branch::none);
ReadStatus read_record(std::string_view record, const Layout& layout, std::initializer_list<In> items,
                       Branch branches = Branch::none);

}  // namespace gralvo
