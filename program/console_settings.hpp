// Settings a windowed console host asks the 64-bit program for, and the
// plotting library's data directory in the process environment.
#pragma once

#include <string_view>

extern "C" {
int KELMO_getStackSize();
int KELMO_getMdiMode();
int KELMO_getShowMaximized();
int KELMO_promptSaveOnExit();
int KELMO_getMainWindowWidth();
int KELMO_getMainWindowHeight();
int KELMO_getMdiTextWindowWidth();
int KELMO_getMdiTextWindowHeight();
int KELMO_defaultFontSize();
// Copies "Monaco" into buffer, cut or blank-padded to length (a negative
// length counts as 0).
void KELMO_defaultFontFamily(char* buffer, int length);
int KELMO_autoSave();
int KELMO_closeOnProgramFinish();
int KELMO_showDefaultOutputWindow();
}

namespace gralvo {

// Puts PLPLOT_LIB=path (trailing blanks removed) into the environment,
// replacing any earlier value; a failure of the environment call is ignored.
void set_plplot_libvar(std::string_view path);

// The load-time setting of the earlier releases: PLPLOT_LIB and PGPLOT_DIR.
void PLPLOT_fonts(std::string_view path);

}  // namespace gralvo
