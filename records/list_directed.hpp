// List-directed records, both directions: a read takes values separated by
// blanks, commas or line ends over as many records as it needs (null values,
// a slash that ends the read, "r*c" repeats); a write makes one line of its
// items, each after a blank.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/format_engine.hpp"
#include "records/items.hpp"

namespace gralvo {

// Reads `items` from the records `next` gives. Throws ReadFailure: a value
// that does not convert, or the end of the records (named `end_reason`).
void read_list_items(std::span<const In> items, const FormatEngine::Next& next, std::string_view end_reason);

// The line a list-directed write of `items` makes.
std::string list_line(std::span<const Out> items);

}  // namespace gralvo
