// The random age-class dialog when the draw cannot be made: a count the range
// holds only just (the draw gives up after its passes) and a range without an
// inner boundary both bring a warning and the four questions again.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/common/scripted_console.hpp"
#include "tests/common/console_text.hpp"
#include "displays/random_classes.hpp"

namespace gralvo {
namespace {

using namespace gralvo::testing;

TEST(RandomClassBound, AskAgainAfterAFruitlessDrawAndARangeOfOneAge) {
  // 50 classes in 192..257 (49 inner boundaries among 65 ages) with 500 passes
  // allowed; then 3 classes in the single age 192; then 4 classes in 10..50.
  ScriptedConsole console("50\n192\n257\n1\n3\n192\n192\n1\n4\n10\n50\n1\n");
  RandomStream random;
  std::array<int, 56> start{}, stop{};
  int nclass = 0;
  gralvoparti(console.io, Release::gralvo25w, random, 50, 1, 300, start, stop, nclass, 500);

  const std::string count = "\n\n" + line("Enter number of random age classes to create.") +
                            ask("Value cannot exceed [50]   : ");
  const std::string first = "\n" + line("Enter minimum start age. Must be in the range of") + ask("[   1, 300] : ");
  auto last = [](const std::string& from) {
    return "\n" + line("Enter maximum stop age.  Must be in the range of") + ask("[" + from + ", 300] : ");
  };
  const std::string seed = "\n" + ask("Enter seed for random number generator [any integer] : ");
  const std::string expected =
      count + first + last(" 193") + seed + "\n" + line("WARNING. No partition into 50 random age classes") +
      line("between the ages  192 and  257 was found in      500 passes.") +
      line("Fewer classes or a wider range will do.") + line("Enter the values again.") +
      count + first + last(" 193") + seed + "\n" + line("WARNING.  3 random age classes cannot be drawn") +
      line("between the ages  192 and  192; that range holds") +
      line("fewer than the 2 classes a random partition needs.") + line("Enter the values again.") +
      count + first + last("  11") + seed + "\n" + line("This partition required     1 passes.");
  EXPECT_EQ(console.out(), expected);

  ASSERT_EQ(nclass, 4);
  EXPECT_EQ((std::array<int, 4>{start[0], start[1], start[2], start[3]}), (std::array<int, 4>{10, 14, 27, 40}));
  EXPECT_EQ((std::array<int, 4>{stop[0], stop[1], stop[2], stop[3]}), (std::array<int, 4>{14, 27, 40, 50}));
}

}  // namespace
}  // namespace gralvo
