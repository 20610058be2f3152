#include "records/console_dialogue.hpp"

#include <string>

namespace gralvo {

void write_lines(Records& io, std::initializer_list<const Layout*> lines) {
  for (const Layout* line : lines) io.write(kConsole, *line, {});
}

void write_lines(Records& io, std::span<const Layout> lines) {
  for (const Layout& line : lines) io.write(kConsole, line, {});
}

void wait_for_answer(Records& io, const Layout& prompt) {
  static const Layout kI2("(i2)");
  std::int32_t answer = 0;
  do {
    io.write(kConsole, prompt, {});
  } while (io.read(kConsole, kI2, {In(answer)}, Branch::error) != ReadStatus::ok);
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
