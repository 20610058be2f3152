// Small console conversations every part of the program holds: a run of
// message lines, the "Hit RETURN" waits that ask again until an answer can be
// read, the message for a menu answer that names no option, and the single
// answers read from one console line.
#pragma once

#include <initializer_list>
#include <span>

#include "records/records.hpp"

namespace gralvo {

// Writes each layout (without items) to the console, in order.
void write_lines(Records& io, std::initializer_list<const Layout*> lines);
void write_lines(Records& io, std::span<const Layout* const> lines);
void write_lines(Records& io, std::span<const Layout> lines);

// Writes `prompt` and reads one "(i2)" answer, writing the prompt again while
// the answer cannot be read; the answer itself is dropped. Every wait for
// RETURN is this one, whatever its prompt says.
void wait_for_answer(Records& io, const Layout& prompt);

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

// Closes a save (a unit opened with OpenOptions::save) and, when the file
// could not be written whole, says so in one line with the system's reason
// ("Could not write NAME: No space left on device. Nothing was saved.");
// true when it was written whole. A file cut short is removed (see
// Records::close_save).
bool finish_save(Records& io, int unit);

// List-directed answers (unguarded) and fixed-field ones.
int read_list_int(Records& io);
float read_list_real(Records& io);
bool read_logical(Records& io);
int read_i4(Records& io);  // "(i4)", unguarded
// The first character of the answer line ("(a1)"); blank for an empty line.
char read_letter(Records& io);

}  // namespace gralvo

// ---- The stop a sound caller never reaches ---------------------------------
//
// A check that only a faulty caller can fail ends the run in three steps: its
// message, a closing, the end of the run. The closings differ between the
// checks and between the releases; each one is the console text its check has
// always written, so it is chosen by name below and its text lives only in
// console_dialogue.cpp. Which closing a release gets is the caller's choice:
// this layer knows no release.
namespace gralvo {

// The text of a closing pause (Records::pause: the text, then one line read).
enum class StopPause {
  // "This should not happen. Press RETURN to stop. Call the nearest programmer.": the spline, bandwidth and
  // cloud-fit checks in every release, and the earlier release's close of the checks that wait otherwise.
  programmer,
  bye,   // "Bye.": the earlier release's close of the statistics and ranking checks
  nono,  // "this is a nono.bye": the unit spline's set-up checks, in every release
};

// The line a waiting closing writes before its prompt.
enum class ProgrammerLine {
  none,      // the statistics, ranking and class-capacity checks and the unreadable raw value write none
  indented,  // "(13x,'This should not happen. Call the nearest programmer')": bandwidth, raw-file capacity
  sentence,  // "(1x,'This should not happen. Call the nearest programmer.')": the plot's size checks
};

// The prompt a waiting closing writes, again until an answer reads (see
// wait_for_answer).
enum class TerminatePrompt {
  program,                   // "(/1x,'Hit RETURN to Terminate program : ',$)": bandwidth, the plot's checks
  program_indented,          // "(13x,'Hit RETURN to Terminate program : ',$)": the raw-file reader, no empty line
  program_indented_capital,  // "(/13x,'Hit RETURN to Terminate Program ',$)": the ranking check
  terminate,                 // "(/1x,'Hit RETURN to terminate ',$)": the statistics checks
};

// How a stop closes: a pause with a fixed text, or a programmer line (or none)
// and the wait behind a prompt.
class StopClosing {
 public:
  static constexpr StopClosing pause(StopPause text) {
    return StopClosing(true, text, ProgrammerLine::none, TerminatePrompt::program);
  }
  static constexpr StopClosing wait(TerminatePrompt prompt, ProgrammerLine line = ProgrammerLine::none) {
    return StopClosing(false, StopPause::programmer, line, prompt);
  }

  constexpr bool pauses() const { return pauses_; }
  constexpr StopPause pause_text() const { return pause_; }          // when pauses()
  constexpr ProgrammerLine programmer_line() const { return line_; }  // when not
  constexpr TerminatePrompt prompt() const { return prompt_; }        // when not

 private:
  constexpr StopClosing(bool pauses, StopPause pause, ProgrammerLine line, TerminatePrompt prompt)
      : pauses_(pauses), pause_(pause), line_(line), prompt_(prompt) {}

  bool pauses_;
  StopPause pause_;
  ProgrammerLine line_;
  TerminatePrompt prompt_;
};

// The closing most such checks have: the pause with the programmer text.
inline constexpr StopClosing kProgrammerPause = StopClosing::pause(StopPause::programmer);

// Closes as `closing` says and ends the run, after a message the caller has
// written.
[[noreturn]] void stop_run(Records& io, StopClosing closing);
// Writes `message` with `items` to the console, then the same.
[[noreturn]] void stop_run(Records& io, const Layout& message, std::initializer_list<Out> items, StopClosing closing);

}  // namespace gralvo
