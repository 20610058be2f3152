// The run-time error report: the lines that name why an unguarded statement
// ended the run, each shown on standard error after a question mark.
#include "records/run_end.hpp"

namespace gralvo {

namespace {

// A line of the report as it can be shown: a control byte, which would end
// the text early (a NUL) or upset the terminal, appears as \0 or \xNN.
void append_visible(std::string& message, std::string_view line) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      message += "\\0";
    } else if (byte < 0x20 || byte == 0x7F) {
      message += "\\x";
      message += kHex[byte >> 4];
      message += kHex[byte & 0xF];
    } else {
      message += c;
    }
  }
}

}  // namespace

RunEnd run_time_error(std::string_view reason, std::string_view statement) {
  std::string message;
  for (std::string_view part : {reason, statement}) {
    while (!part.empty()) {
      const std::size_t cut = part.find('\n');
      message += "? ";
      append_visible(message, part.substr(0, cut));
      message += '\n';
      part = cut == std::string_view::npos ? std::string_view() : part.substr(cut + 1);
    }
  }
  return RunEnd{-1, message};
}

}  // namespace gralvo
