#include "records/console_dialogue.hpp"

#include <optional>
#include <string>

namespace gralvo {

void write_lines(Records& io, std::initializer_list<const Layout*> lines) {
  write_lines(io, std::span<const Layout* const>(lines.begin(), lines.size()));
}

void write_lines(Records& io, std::span<const Layout* const> lines) {
  for (const Layout* line : lines) io.write(kConsole, *line, {});
}

void write_lines(Records& io, std::span<const Layout> lines) {
  for (const Layout& line : lines) io.write(kConsole, line, {});
}

namespace {

// Writes the lines `ask` writes and reads one "(i2)" answer, both again while
// the answer cannot be read; the answer is dropped.
template <typename Ask>
void ask_until_read(Records& io, const Ask& ask) {
  static const Layout kI2("(i2)");
  std::int32_t answer = 0;
  do {
    ask();
  } while (io.read(kConsole, kI2, {In(answer)}, Branch::error) != ReadStatus::ok);
}

const Layout& return_prompt(ReturnPrompt prompt) {
  static const Layout kPlain("(/13x,'Hit RETURN to continue : ',$)");
  static const Layout kIndented("(/13x,'  Hit RETURN to continue : ',$)");
  return prompt == ReturnPrompt::plain ? kPlain : kIndented;
}

}  // namespace

void wait_for_answer(Records& io, const Layout& prompt) {
  ask_until_read(io, [&] { io.write(kConsole, prompt, {}); });
}

void hit_return(Records& io, ReturnPrompt prompt) { wait_for_answer(io, return_prompt(prompt)); }

void hit_return(Records& io, ReturnPrompt prompt, const Layout& notice, std::initializer_list<Out> items) {
  ask_until_read(io, [&] {
    io.write(kConsole, notice, items);
    io.write(kConsole, return_prompt(prompt), {});
  });
}

void unknown_option(Records& io, ReturnPrompt prompt, bool wait) {
  static const Layout kUnknown("(/13x,'Unknown option re-enter a valid number')");
  io.write(kConsole, kUnknown, {});
  if (wait) hit_return(io, prompt);
}

bool start_save(Records& io, int unit, std::string_view name) {
  static const Layout kCannotOpen("(/13x,'Can''t open ',a,': ',a,'.')");
  const std::optional<std::string> refusal = io.open_save(unit, name);
  if (refusal) io.write(kConsole, kCannotOpen, {name, *refusal});
  return !refusal;
}

bool finish_save(Records& io, int unit) {
  static const Layout kNothingSaved("(/13x,'Could not write ',a,': ',a,'. Nothing was saved.')");
  static const Layout kRemoved("(/13x,'Could not write ',a,': ',a,'. The file was removed.')");
  static const Layout kHoldsPart("(/13x,'Could not write ',a,': ',a,'. ',a,' holds only part of the save.')");
  const SaveOutcome outcome = io.close_save(unit);
  if (outcome.whole()) return true;
  switch (outcome.file) {
    case CutShortFile::nothing_kept:
      io.write(kConsole, kNothingSaved, {outcome.name, outcome.reason});
      break;
    case CutShortFile::removed:
      io.write(kConsole, kRemoved, {outcome.name, outcome.reason});
      break;
    case CutShortFile::holds_part:
      io.write(kConsole, kHoldsPart, {outcome.name, outcome.reason, outcome.name});
      break;
  }
  return false;
}

int read_list_int(Records& io) {
  std::int32_t v = 0;
  io.read_list(kConsole, {In(v)});
  return v;
}

float read_list_real(Records& io) {
  float v = 0.0f;
  io.read_list(kConsole, {In(v)});
  return v;
}

bool read_logical(Records& io) {
  bool v = false;
  io.read_list(kConsole, {In(v)});
  return v;
}

int read_i4(Records& io) {
  static const Layout kI4("(i4)");
  std::int32_t v = 0;
  io.read(kConsole, kI4, {In(v)});
  return v;
}

char read_letter(Records& io) {
  static const Layout kA1("(a1)");
  std::string answer;
  io.read(kConsole, kA1, {In::text(answer, 1)});
  return answer.empty() ? ' ' : answer[0];
}

}  // namespace gralvo
