// The age classes of the dot-cloud display, kept from one visit to the next.
// Per-class arrays hold entry c at element c-1 (classes 1..kMaxAgeClasses).
#pragma once

#include <array>
#include <string>

#include "model/age_class_planes.hpp"

namespace gralvo {

// Entries of a per-class integer array: of the age-class table, of the plot
// settings per class and of the drawn class boundaries. More than the
// kMaxAgeClasses classes: the class lists show the classes two to a row, so
// with an odd number of classes they also show the entry after the last class
// (and the boundaries of kMaxAgeClasses classes are one more than that).
inline constexpr int kClassEntries = 56;
using ClassEntries = std::array<int, kClassEntries>;
static_assert(kClassEntries > kMaxAgeClasses);

struct AgeClassTable {
  int nclass = 0;
  ClassEntries start{};
  ClassEntries stop{};
  ClassEntries size{};
  ClassEntries jdt{};
  ClassEntries ndots{};
  ClassEntries ncomp{};
  std::array<std::string, kMaxAgeClasses> label{};        // 256 characters each once written
  std::array<std::array<float, 8>, kMaxAgeClasses> splstats{};  // splstats[c-1][k-1]: statistic k of class c
  int maxdots = 0;
  int maxcomp = 0;
};

}  // namespace gralvo
