// Gralvo25c: runs on the main thread; the plotting library's data directory is
// put into the environment at load time, before main starts.
#include "program/console_settings.hpp"
#include "program/main_program.hpp"

namespace {
[[maybe_unused]] const bool kFontsSet = (gralvo::PLPLOT_fonts(gralvo::plplot_data_directory()), true);
}  // namespace

int main() { return gralvo::run_program(gralvo::Release::gralvo25c); }
