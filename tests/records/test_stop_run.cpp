// The stops a sound caller never reaches: each closing's exact console text,
// how much it reads, and the quiet end of the run.
#include <gtest/gtest.h>

#include <string>

#include "records/records.hpp"
#include "records/stop_run.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

const std::string kBlanks(13, ' ');

TEST(ConsoleStops, EachClosingWritesItsTextAndEndsTheRun) {
  static const Layout kMessage("(/1x,'in check n: ',i4)");
  const std::string message = "\n in check n:    7\n";
  const std::string terminate_program = "\n Hit RETURN to Terminate program : ";
  const std::string terminate_program_indented = kBlanks + "Hit RETURN to Terminate program : ";
  const std::string call_indented = kBlanks + "This should not happen. Call the nearest programmer\n";
  struct Case {
    const char* name;
    StopClosing closing;
    std::string out;  // after the message
  };
  // A pause reads one line whatever it holds; a wait asks again after the
  // unreadable "x" and ends at the empty line. Either way "next" is left.
  const Case cases[] = {
      {"programmer pause", kProgrammerPause,
       "This should not happen. Press RETURN to stop. Call the nearest programmer.\n"},
      {"bye pause", StopClosing::pause(StopPause::bye), "Bye.\n"},
      {"nono pause", StopClosing::pause(StopPause::nono), "this is a nono.bye\n"},
      {"programmer line, program prompt",
       StopClosing::wait(TerminatePrompt::program, ProgrammerLine::indented),
       call_indented + terminate_program + terminate_program},
      {"programmer line, indented program prompt",
       StopClosing::wait(TerminatePrompt::program_indented, ProgrammerLine::indented),
       call_indented + terminate_program_indented + terminate_program_indented},
      {"indented program prompt", StopClosing::wait(TerminatePrompt::program_indented),
       terminate_program_indented + terminate_program_indented},
      {"programmer sentence, program prompt",
       StopClosing::wait(TerminatePrompt::program, ProgrammerLine::sentence),
       " This should not happen. Call the nearest programmer.\n" + terminate_program + terminate_program},
      {"program prompt", StopClosing::wait(TerminatePrompt::program), terminate_program + terminate_program},
      {"capital program prompt", StopClosing::wait(TerminatePrompt::program_indented_capital),
       "\n" + kBlanks + "Hit RETURN to Terminate Program \n" + kBlanks + "Hit RETURN to Terminate Program "},
      {"terminate prompt", StopClosing::wait(TerminatePrompt::terminate),
       "\n Hit RETURN to terminate \n Hit RETURN to terminate "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testing::ScriptedConsole c(k.closing.pauses() ? "x\nnext\n" : "x\n\nnext\n");
    const RunEnd end = c.expect_stop([&] { stop_run(c.io, kMessage, {7}, k.closing); });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, "");
    EXPECT_EQ(c.out(), message + k.out);
    std::string left;
    c.io.read(kConsole, Layout("(a4)"), {In::text(left, 4)});
    EXPECT_EQ(left, "next");
  }

  // A closing that pauses before the message: the message is the last line.
  testing::ScriptedConsole c("x\nnext\n");
  const RunEnd end = c.expect_stop(
      [&] { stop_run(c.io, kMessage, {7}, StopClosing::pause_before_message(StopPause::window)); });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(c.out(), "error1 in gralvoplot3, bye\n" + message);
}

}  // namespace
}  // namespace gralvo
