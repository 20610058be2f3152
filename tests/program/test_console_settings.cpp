// The settings a windowed console host asks the 64-bit program for, and the
// plotting library's data directory put into the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "program/console_settings.hpp"

namespace gralvo {
namespace {

// The stack size is 2^25 bytes, which is 32 MiB.
TEST(ConsoleSettings, ValuesTheHostAsksFor) {
  EXPECT_EQ(KELMO_getStackSize(), 33554432);
  EXPECT_EQ(KELMO_getMdiMode(), 0);
  EXPECT_EQ(KELMO_getShowMaximized(), 0);
  EXPECT_EQ(KELMO_promptSaveOnExit(), 1);
  EXPECT_EQ(KELMO_getMainWindowWidth(), 800);
  EXPECT_EQ(KELMO_getMainWindowHeight(), 800);
  EXPECT_EQ(KELMO_getMdiTextWindowWidth(), 600);
  EXPECT_EQ(KELMO_getMdiTextWindowHeight(), 600);
  EXPECT_EQ(KELMO_defaultFontSize(), 14);
  EXPECT_EQ(KELMO_autoSave(), 1);
  EXPECT_EQ(KELMO_closeOnProgramFinish(), 0);
  EXPECT_EQ(KELMO_showDefaultOutputWindow(), 1);
}

// The family name is written into exactly `length` characters: 4 truncates it to Mona, 10 pads
// Monaco with four blanks, and 0 or a negative length writes nothing. The '#' bytes past that
// point must survive.
TEST(ConsoleSettings, FontFamilyFillsTheCallersBuffer) {
  const std::pair<int, std::string> cases[] = {{4, "Mona"}, {10, "Monaco    "}, {6, "Monaco"}, {0, ""}, {-3, ""}};
  for (const auto& [length, expected] : cases) {
    std::string buffer(12, '#');
    KELMO_defaultFontFamily(buffer.data(), length);
    const std::size_t n = static_cast<std::size_t>(std::max(length, 0));
    EXPECT_EQ(buffer.substr(0, n), expected) << length;
    EXPECT_EQ(buffer.substr(n), std::string(12 - n, '#')) << "wrote past the buffer of " << length;
  }
}

TEST(PlplotEnvironment, PathWithoutTrailingBlanksReplacesEarlierValues) {
  ::setenv("PLPLOT_LIB", "/somewhere/else", 1);
  // Trailing blanks are dropped from the path, and the new value replaces the one already set.
  set_plplot_libvar("/Applications/PLPLOT_DATA" + std::string(15, ' '));
  EXPECT_STREQ(std::getenv("PLPLOT_LIB"), "/Applications/PLPLOT_DATA");

  ::setenv("PGPLOT_DIR", "/old", 1);
  // PLPLOT_fonts sets both PLPLOT_LIB and PGPLOT_DIR to the trimmed path, overwriting the old
  // values.
  PLPLOT_fonts("/usr/share/plplot   ");
  EXPECT_STREQ(std::getenv("PLPLOT_LIB"), "/usr/share/plplot");
  EXPECT_STREQ(std::getenv("PGPLOT_DIR"), "/usr/share/plplot");
}

}  // namespace
}  // namespace gralvo
