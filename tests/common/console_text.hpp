// Console text as the dialogues write it: lines indented 13 columns, prompts
// left open for the answer (a scripted answer is not echoed).
#pragma once

#include <cstdio>
#include <string>

namespace gralvo::testing {

// Numbers in the fixed widths of console, report and file lines: `layout`
// is a printf layout; the text is cut at 255 characters.
template <typename... Args>
std::string fmt(const char* layout, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, layout, args...);
  return text;
}

// How often `part` occurs in `text` (overlapping occurrences included).
inline std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// A complete console line indented 13 columns.
inline std::string line(const std::string& text) { return blanks(13) + text + "\n"; }
// A prompt indented 13 columns, left open.
inline std::string ask(const std::string& text) { return blanks(13) + text; }

inline const std::string kBackgroundList = "\n" +
                                           line("COLOR TABLE (Background Only) ____________________________") +
                                           line("Black(0) White(1)  USER DEFINED (2)") +
                                           line("___________________________________________________________") +
                                           "\n";
inline const std::string kColourList = "\n" + line("COLOR TABLE ______________________________________________") +
                                       line("White(0) Red(1)  Yellow(2)  Green(3)  Aquamarine(4) Pink(5) ") +
                                       line("Wheat(6)  Grey(7)  Browm(8)  Blue(9)  BlueViolet(10)") +
                                       line("Cyan(11)  Turquoise(12)  Magenta(13)  Salmon(14)  Black(15)") +
                                       line("___________________________________________________________") + "\n";
inline const std::string kBackgroundPrompt = kBackgroundList + "\n" + ask("Select new BACKGROUND color [0/1/2] : ");

// The opening of the PLOT APPEARANCE MENU, the same in the dot-cloud display
// and in its single-class view: the heading and the codes 0-7 and 10-17.
inline const std::string kAppearanceMenuHead = "\n\n" + line("********** PLOT APPEARANCE MENU ***********") +
                                               line(" REPLOT              [0]   MAJOR ticks Y  [10] ") +
                                               line(" BACKGROUND color    [1]   MINOR ticks Y  [11]") +
                                               line(" FRAME color         [2]   MAJOR ticks Z  [12]") +
                                               line(" LINE color          [3]   MINOR ticks Z  [13]") +
                                               line(" TEXT color          [4]   Max. X         [14]") +
                                               line(" SYMBOL color        [5]   Min. X         [15]") +
                                               line(" LINE style          [6]   Max. Y         [16]") +
                                               line(" SYMBOL type         [7]   Min. Y         [17]");

// The tick and range dialogues: "Change <what> from: <current>", "to > ".
inline std::string change(const std::string& what, const std::string& current) {
  return "\n" + line("Change " + what + " from: " + current) + ask("to > ");
}

}  // namespace gralvo::testing
