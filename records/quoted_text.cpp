/*
 * Scans one quoted text, turning each doubled quote into a single one, and returns the position
 * after the closing quote, or npos if it never closes.
 */
#include "records/quoted_text.hpp"

namespace gralvo {

std::size_t scan_quoted(std::string_view s, std::size_t pos, char quote, std::string& text) {
  while (pos < s.size()) {
    if (s[pos] != quote) {
      text.push_back(s[pos++]);
    } else if (pos + 1 < s.size() && s[pos + 1] == quote) {
      text.push_back(quote);
      pos += 2;
    } else {
      return pos + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace gralvo
