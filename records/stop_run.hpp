// The stop a sound caller never reaches.
//
// A check that only a faulty caller can fail ends the run in three steps: its
// message, a closing, the end of the run. The closings differ between the
// checks and between the releases; each one is the console text its check has
// always written, so it is chosen by name below and its text lives only in
// stop_run.cpp. Which closing a release gets is the caller's choice:
// this layer knows no release.
#pragma once

#include <initializer_list>

#include "records/records.hpp"

namespace gralvo {

// The text of a closing pause (Records::pause: the text, then one line read).
enum class StopPause {
  programmer,  // "This should not happen. Press RETURN to stop. Call the nearest programmer."
  bye,         // "Bye."
  nono,        // "this is a nono.bye"
  window,      // "error1 in gralvoplot3, bye"
};

// The line a waiting closing writes before its prompt.
enum class ProgrammerLine {
  none,      // no line
  indented,  // "(13x,'This should not happen. Call the nearest programmer')"
  sentence,  // "(1x,'This should not happen. Call the nearest programmer.')"
};

// The prompt a waiting closing writes, again until an answer reads (see
// wait_for_answer).
enum class TerminatePrompt {
  program,                   // "(/1x,'Hit RETURN to Terminate program : ',$)"
  program_indented,          // "(13x,'Hit RETURN to Terminate program : ',$)": no empty line before it
  program_indented_capital,  // "(/13x,'Hit RETURN to Terminate Program ',$)"
  terminate,                 // "(/1x,'Hit RETURN to terminate ',$)"
};

// How a stop closes: a pause with a fixed text, or a programmer line (or none)
// and the wait behind a prompt. A closing that pauses may pause before the
// stop's message instead of after it (the message then closes the run).
class StopClosing {
 public:
  static constexpr StopClosing pause(StopPause text) {
    return StopClosing(true, text, ProgrammerLine::none, TerminatePrompt::program);
  }
  static constexpr StopClosing pause_before_message(StopPause text) {
    StopClosing closing = pause(text);
    closing.pause_first_ = true;
    return closing;
  }
  static constexpr StopClosing wait(TerminatePrompt prompt, ProgrammerLine line = ProgrammerLine::none) {
    return StopClosing(false, StopPause::programmer, line, prompt);
  }

  constexpr bool pauses() const { return pauses_; }
  constexpr bool pauses_before_message() const { return pause_first_; }
  constexpr StopPause pause_text() const { return pause_; }          // when pauses()
  constexpr ProgrammerLine programmer_line() const { return line_; }  // when not
  constexpr TerminatePrompt prompt() const { return prompt_; }        // when not

 private:
  constexpr StopClosing(bool pauses, StopPause pause, ProgrammerLine line, TerminatePrompt prompt)
      : pauses_(pauses), pause_(pause), line_(line), prompt_(prompt) {}

  bool pauses_;
  bool pause_first_ = false;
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
