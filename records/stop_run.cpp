// The stop a sound caller never reaches: its closing, then the end of the run.
#include "records/stop_run.hpp"

#include "records/console_dialogue.hpp"

namespace gralvo {

namespace {

// Maps each named pause to its fixed console text; a value outside the four named ones gives an
// empty text.
const char* pause_text(StopPause text) {
  switch (text) {
    case StopPause::programmer:
      return "This should not happen. Press RETURN to stop. Call the nearest programmer.";
    case StopPause::bye:
      return "Bye.";
    case StopPause::nono:
      return "this is a nono.bye";
    case StopPause::window:
      return "error1 in gralvoplot3, bye";
  }
  return "";
}

// The layout of the line written before the prompt, or null for none, so that the caller writes
// nothing then; each layout is parsed once, at the first call.
const Layout* programmer_line(ProgrammerLine line) {
  static const Layout kIndented("(13x,'This should not happen. Call the nearest programmer')");
  static const Layout kSentence("(1x,'This should not happen. Call the nearest programmer.')");
  switch (line) {
    case ProgrammerLine::none:
      return nullptr;
    case ProgrammerLine::indented:
      return &kIndented;
    case ProgrammerLine::sentence:
      return &kSentence;
  }
  return nullptr;
}

// Returns a reference to a static layout, which outlives the call; a value outside the named
// prompts falls back to the program prompt.
const Layout& terminate_prompt(TerminatePrompt prompt) {
  static const Layout kProgram("(/1x,'Hit RETURN to Terminate program : ',$)");
  static const Layout kProgramIndented("(13x,'Hit RETURN to Terminate program : ',$)");
  static const Layout kProgramIndentedCapital("(/13x,'Hit RETURN to Terminate Program ',$)");
  static const Layout kTerminate("(/1x,'Hit RETURN to terminate ',$)");
  switch (prompt) {
    case TerminatePrompt::program:
      return kProgram;
    case TerminatePrompt::program_indented:
      return kProgramIndented;
    case TerminatePrompt::program_indented_capital:
      return kProgramIndentedCapital;
    case TerminatePrompt::terminate:
      return kTerminate;
  }
  return kProgram;
}

}  // namespace

void stop_run(Records& io, StopClosing closing) {
  if (closing.pauses()) {
    io.pause(pause_text(closing.pause_text()));
  } else {
    // The programmer line, when there is one, comes before the prompt.
    if (const Layout* line = programmer_line(closing.programmer_line())) io.write(kConsole, *line, {});
    wait_for_answer(io, terminate_prompt(closing.prompt()));
  }
  // Reached once the pause or the wait has read its line; throws RunEnd.
  io.stop();
}

void stop_run(Records& io, const Layout& message, std::initializer_list<Out> items, StopClosing closing) {
  // Here the pause comes first and the message closes the run: io.stop never returns, so the write
  // below does not run a second time.
  if (closing.pauses_before_message()) {
    io.pause(pause_text(closing.pause_text()));
    io.write(kConsole, message, items);
    io.stop();
  }
  // Otherwise the message comes first, then the closing as the other overload makes it.
  io.write(kConsole, message, items);
  stop_run(io, closing);
}

}  // namespace gralvo
