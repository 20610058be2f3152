// A text without what trails it: the blanks that pad a fixed-length text, or
// also the tabs a typed answer may end in.
#pragma once

#include <string_view>

namespace gralvo {

// `text` up to its last character that is not a blank. A fixed-length text is
// padded with blanks only, so a tab at its end is part of the text and stays:
// a field that cannot be read is shown with the tab that spoils it.
constexpr std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// `text` up to its last character that is neither a blank nor a tab: for a
// name handed to the system (a file to open or to look for) and for the text
// of a stop. A name typed with a tab after it names the same file as without
// it, and a stop text of blanks and tabs writes nothing.
constexpr std::string_view trim_blanks_and_tabs(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace gralvo
