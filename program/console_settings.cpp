/*
 * Answers the windowed console host's settings queries with fixed values through C-linkage
 * functions, and sets the plotting library's data directory in the process environment. The text
 * sub-window follows from the main window: 800 times 0.75 gives 600 for both width and height.
 */
#include "program/console_settings.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

#include "records/text_trim.hpp"

namespace {
constexpr int kMainWidth = 800;
constexpr int kMainHeight = 800;
// A sub-window is 0.75 of the main window, in single precision, truncated.
int sub_window(int main_size) { return static_cast<int>(static_cast<float>(main_size) * 0.75f); }
}  // namespace

extern "C" {
int KELMO_getStackSize() { return 33554432; }
int KELMO_getMdiMode() { return 0; }
int KELMO_getShowMaximized() { return 0; }
int KELMO_promptSaveOnExit() { return 1; }
int KELMO_getMainWindowWidth() { return kMainWidth; }
int KELMO_getMainWindowHeight() { return kMainHeight; }
int KELMO_getMdiTextWindowWidth() { return sub_window(kMainWidth); }
int KELMO_getMdiTextWindowHeight() { return sub_window(kMainHeight); }
int KELMO_defaultFontSize() { return 14; }
void KELMO_defaultFontFamily(char* buffer, int length) {
  static constexpr char kFamily[] = "Monaco";
  const int n = length < 0 ? 0 : length;
  // Positions past the six characters of the family name are filled with blanks, and no
  // terminating null is written, so buffer must hold length characters.
  for (int i = 0; i < n; ++i) buffer[i] = i < static_cast<int>(sizeof kFamily) - 1 ? kFamily[i] : ' ';
}
int KELMO_autoSave() { return 1; }
int KELMO_closeOnProgramFinish() { return 0; }
int KELMO_showDefaultOutputWindow() { return 1; }
}

namespace gralvo {

void set_plplot_libvar(std::string_view path) {
  (void)::setenv("PLPLOT_LIB", std::string(trim_blanks(path)).c_str(), 1);
}

// Both variables get the same trimmed path.
void PLPLOT_fonts(std::string_view path) {
  const std::string value(trim_blanks(path));
  (void)::setenv("PLPLOT_LIB", value.c_str(), 1);
  (void)::setenv("PGPLOT_DIR", value.c_str(), 1);
}

}  // namespace gralvo
