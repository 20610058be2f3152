// Lines of the index layout as the saves write them: a name of six columns,
// the year of the line's first slot in four, then ten slots of a value in
// four columns and a count in three. A slot no value reaches holds 9990 with
// count 0.
#pragma once

#include <string>

#include "tests/common/console_text.hpp"

namespace gralvo::testing {

inline std::string index_slot(int value, int count) { return fmt("%4d%3d", value, count); }

// `k` slots no value reaches.
inline std::string index_fillers(int k) {
  std::string s;
  for (int i = 0; i < k; ++i) s += index_slot(9990, 0);
  return s;
}

inline std::string index_line(const std::string& name, int year, const std::string& slots) {
  return name + fmt("%4d", year) + slots + "\n";
}

}  // namespace gralvo::testing
