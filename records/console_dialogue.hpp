// Small console conversations every part of the program holds: a run of
// message lines, the "Hit RETURN" waits that ask again until an answer can be
// read, and the single answers read from one console line.
#pragma once

#include <initializer_list>
#include <span>

#include "records/records.hpp"

namespace gralvo {

// Writes each layout (without items) to the console, in order.
void write_lines(Records& io, std::initializer_list<const Layout*> lines);
void write_lines(Records& io, std::span<const Layout> lines);

// Writes `prompt` and reads one "(i2)" answer, writing the prompt again while
// the answer cannot be read; the answer itself is dropped.
void wait_for_answer(Records& io, const Layout& prompt);

// List-directed answers (unguarded) and fixed-field ones.
int read_list_int(Records& io);
float read_list_real(Records& io);
bool read_logical(Records& io);
int read_i4(Records& io);  // "(i4)", unguarded
// The first character of the answer line ("(a1)"); blank for an empty line.
char read_letter(Records& io);

}  // namespace gralvo
