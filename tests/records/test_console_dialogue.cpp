// The waits for RETURN: the prompt (and a notice before it) is written again
// for every answer that cannot be read, and the wait ends at the first one
// that can.
#include <gtest/gtest.h>

#include <string>

#include "records/console_dialogue.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

const std::string kBlanks(13, ' ');
const std::string kPlain = "\n" + kBlanks + "Hit RETURN to continue : ";
const std::string kIndented = "\n" + kBlanks + "  Hit RETURN to continue : ";

TEST(ConsoleWaits, PromptAgainUntilAnAnswerReads) {
  static const Layout kNotice("(/13x,'Enter at most ',i3)");
  const std::string notice = "\n" + kBlanks + "Enter at most  42\n";
  struct Case {
    const char* name;
    const char* input;
    bool with_notice;
    ReturnPrompt prompt;
    std::string out;
    const char* left;  // the next console line, untouched by the wait
  };
  const Case cases[] = {
      {"empty line", "\nnext\n", false, ReturnPrompt::plain, kPlain, "next"},
      {"two unreadable", "x\n-y\n7\nnext\n", false, ReturnPrompt::indented, kIndented + kIndented + kIndented,
       "next"},
      {"notice each time", "x\n\nnext\n", true, ReturnPrompt::plain, notice + kPlain + notice + kPlain, "next"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testing::ScriptedConsole c(k.input);
    if (k.with_notice) {
      hit_return(c.io, k.prompt, kNotice, {42});
    } else {
      hit_return(c.io, k.prompt);
    }
    EXPECT_EQ(c.out(), k.out);
    std::string left;
    c.io.read(kConsole, Layout("(a4)"), {In::text(left, 4)});
    EXPECT_EQ(left, k.left);
  }
}

}  // namespace
}  // namespace gralvo
