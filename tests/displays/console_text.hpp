// Console text as the display dialogues write it: lines indented 13 columns,
// prompts left open for the answer (a scripted answer is not echoed).
#pragma once

#include <string>

namespace gralvo::testing {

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

// The tick and range dialogues: "Change <what> from: <current>", "to > ".
inline std::string change(const std::string& what, const std::string& current) {
  return "\n" + line("Change " + what + " from: " + current) + ask("to > ");
}

}  // namespace gralvo::testing
