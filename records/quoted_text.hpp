// The quoted texts of layouts and of list-directed input: 'text' or "text",
// in which the quote doubled stands for one quote character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gralvo {

// Scans the quoted text in `s` from `pos`, the position after its opening
// `quote`, and appends its characters to `text`. Returns the position after
// the closing quote, or npos when `s` ends before the text closes (all of the
// rest of `s` is then appended). A quote at the very end of `s` closes the
// text: a doubled quote must stand within `s`.
std::size_t scan_quoted(std::string_view s, std::size_t pos, char quote, std::string& text);

}  // namespace gralvo
