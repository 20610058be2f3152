// The age classes of the dot-cloud display, kept from one visit to the next.
// Per-class arrays hold entry c at element c-1 (classes 1..kMaxAgeClasses;
// the integer arrays have 56 entries so the class lists may show the entry
// after the last class).
#pragma once

#include <array>
#include <string>

#include "model/rdata.hpp"

namespace gralvo {

struct AgeClassTable {
  int nclass = 0;
  std::array<int, 56> start{};
  std::array<int, 56> stop{};
  std::array<int, 56> size{};
  std::array<int, 56> jdt{};
  std::array<int, 56> ndots{};
  std::array<int, 56> ncomp{};
  std::array<std::string, kMaxAgeClasses> label{};        // 256 characters each once written
  std::array<std::array<float, 8>, kMaxAgeClasses> splstats{};  // splstats[c-1][k-1]: statistic k of class c
  int maxdots = 0;
  int maxcomp = 0;
};

}  // namespace gralvo
