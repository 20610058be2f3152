// The end of a run, as the exception that carries it up to the outermost
// routine of the program.
#pragma once

#include <string>
#include <string_view>

namespace gralvo {

// The end of a run. Thrown by stop(), by a fatal limit (after its messages) and
// by every unguarded failure; the program's outermost routine alone catches
// it, closes every unit (Records::close_all) and returns `status`. `message` goes to standard error as it stands (each line of a
// run-time error report starts with '?'); an empty message writes nothing.
struct RunEnd {
  int status = 0;
  std::string message;
};

// A run-time error report: status -1 (exit status 255) and a message of lines
// starting with "?" naming the reason, then the statement and unit.
RunEnd run_time_error(std::string_view reason, std::string_view statement);

}  // namespace gralvo
