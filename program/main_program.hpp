// The main program: the whole console dialogue of a run.
#pragma once

#include <cstdio>

#include "model/release.hpp"

namespace gralvo {

// Runs the program on the given console streams until it stops; returns the
// exit status (0 for a stop, -1 after a run-time error report). Every unit is
// closed and flushed on every way out.
int run_program(Release release, std::FILE* in = stdin, std::FILE* out = stdout, std::FILE* err = stderr);

// The PLplot data directory this build puts into the environment.
const char* plplot_data_directory();

}  // namespace gralvo
