/*
 * Console dialogue helpers built on Records: runs of message lines, waits that read one "(i2)"
 * answer until it can be read, the unknown-option message, opening and closing saves with a
 * one-line report on failure, and single answers read from one console line. Every message and
 * answer goes through kConsole. The waits share answer_read, and most also use ask_until_read,
 * which writes the prompt again before each retry.
 */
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

// Reads one "(i2)" answer and drops it; true when it could be read.
bool answer_read(Records& io) {
  static const Layout kAnswer("(i2)");
  std::int32_t answer = 0;
  // Branch::error makes an unreadable answer come back as a status; only ReadStatus::ok counts,
  // and the value read is dropped.
  return io.read(kConsole, kAnswer, {In(answer)}, Branch::error) == ReadStatus::ok;
}

// Writes the lines `ask` writes and reads one answer, both again while the
// answer cannot be read.
template <typename Ask>
void ask_until_read(Records& io, const Ask& ask) {
  // The lines are written before the first read and again before each retry.
  do {
    ask();
  } while (!answer_read(io));
}

const Layout& return_prompt(ReturnPrompt prompt) {
  static const Layout kPlain("(/13x,'Hit RETURN to continue : ',$)");
  static const Layout kIndented("(/13x,'  Hit RETURN to continue : ',$)");
  return prompt == ReturnPrompt::plain ? kPlain : kIndented;
}

}  // namespace

void wait_for_answer(Records& io, const Layout& prompt, PromptRepeat repeat) {
  if (repeat == PromptRepeat::once) {
    io.write(kConsole, prompt, {});
    // With once, the prompt is written a single time, and further reads go on without it until one
    // succeeds.
    while (!answer_read(io)) {
    }
    return;
  }
  ask_until_read(io, [&] { io.write(kConsole, prompt, {}); });
}

void hit_return(Records& io, ReturnPrompt prompt) { wait_for_answer(io, return_prompt(prompt)); }

void hit_return(Records& io, ReturnPrompt prompt, const Layout& notice, std::initializer_list<Out> items) {
  // The notice and its items are written again with the prompt on every retry.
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
  // An empty optional means the file was opened; otherwise it holds the system's reason, shown
  // after the name.
  const std::optional<std::string> refusal = io.open_save(unit, name);
  if (refusal) io.write(kConsole, kCannotOpen, {name, *refusal});
  return !refusal;
}

bool finish_save(Records& io, int unit) {
  static const Layout kNothingSaved("(/13x,'Could not write ',a,': ',a,'. Nothing was saved.')");
  static const Layout kRemoved("(/13x,'Could not write ',a,': ',a,'. The file was removed.')");
  static const Layout kHoldsPart("(/13x,'Could not write ',a,': ',a,'. ',a,' holds only part of the save.')");
  const SaveOutcome outcome = io.close_save(unit);
  // A whole write returns true with no message; any other outcome writes one message chosen by
  // what became of the file.
  if (outcome.whole()) return true;
  switch (outcome.file) {
    case CutShortFile::nothing_kept:
      io.write(kConsole, kNothingSaved, {outcome.name, outcome.reason});
      break;
    case CutShortFile::removed:
      io.write(kConsole, kRemoved, {outcome.name, outcome.reason});
      break;
    case CutShortFile::holds_part:
      // The name is passed twice because this layout names the file again before "holds only
      // part".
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
  static const Layout kAnswer("(i4)");
  std::int32_t v = 0;
  io.read(kConsole, kAnswer, {In(v)});
  return v;
}

char read_letter(Records& io) {
  static const Layout kLetter("(a1)");
  std::string answer;
  io.read(kConsole, kLetter, {In::text(answer, 1)});
  // In::text reads at most one character here; an empty answer yields a blank.
  return answer.empty() ? ' ' : answer[0];
}

}  // namespace gralvo
