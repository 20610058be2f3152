// Small console conversations every part of the program holds: a run of
// message lines, the "Hit RETURN" waits that read until an answer can be
// read, the message for a menu answer that names no option, and the single
// answers read from one console line.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "records/records.hpp"

namespace gralvo {

// Writes each layout (without items) to the console, in order.
void write_lines(Records& io, std::initializer_list<const Layout*> lines);
void write_lines(Records& io, std::span<const Layout* const> lines);
void write_lines(Records& io, std::span<const Layout> lines);

// When a wait for RETURN writes its prompt: before every read (each_read),
// so that an answer that cannot be read is asked again, or only before the
// first (once), the later reads going on silently.
enum class PromptRepeat { each_read, once };

// Writes `prompt` and reads one "(i2)" answer until one can be read, writing
// the prompt again before each further read unless `repeat` is
// PromptRepeat::once; the answer itself is dropped. Every wait for RETURN is
// this one, in one of its two forms, whatever its prompt says.
void wait_for_answer(Records& io, const Layout& prompt, PromptRepeat repeat = PromptRepeat::each_read);

// The common "Hit RETURN to continue : " prompt, after an empty line: plain,
// or indented by two blanks, as some menus ask it.
enum class ReturnPrompt { plain, indented };

// Waits for RETURN behind the prompt `prompt` (see wait_for_answer).
void hit_return(Records& io, ReturnPrompt prompt);
// The same wait after `notice`, which is written again with each prompt.
void hit_return(Records& io, ReturnPrompt prompt, const Layout& notice, std::initializer_list<Out> items);

// What a menu writes and waits for when it gets an answer it does not offer
// (or cannot read): "Unknown option re-enter a valid number", then, when
// `wait`, the wait for RETURN behind `prompt`. A release that does not wait
// there passes wait = false.
void unknown_option(Records& io, ReturnPrompt prompt, bool wait);

// Opens a save under the name the program gives it (Records::open_save);
// when it cannot be opened, says so in one line with the system's reason
// ("Can't open NAME: Is a directory.") and returns false: that save is not
// made and the run goes on.
bool start_save(Records& io, int unit, std::string_view name);

// Closes a save (a unit opened with OpenOptions::save) and, when the file
// could not be written whole, says so in one line with the system's reason
// and what became of the file: "Could not write NAME: reason." followed by
// "Nothing was saved." (a device, or nothing kept), "The file was removed."
// (a plain file cut short, see Records::close_save), or "NAME holds only part
// of the save." (a file kept because a link or another name leads to it);
// true when it was written whole.
bool finish_save(Records& io, int unit);

// List-directed answers (unguarded) and fixed-field ones.
int read_list_int(Records& io);
float read_list_real(Records& io);
bool read_logical(Records& io);
int read_i4(Records& io);  // "(i4)", unguarded
// The first character of the answer line ("(a1)"); blank for an empty line.
char read_letter(Records& io);

}  // namespace gralvo
