// The zero-filled work block: all zeros at the start, and a write just past
// its last element faults at once rather than landing in other data.
#include <gtest/gtest.h>

#include <cstdint>

#include "records/zero_block.hpp"

namespace gralvo {
namespace {

TEST(ZeroBlock, StartsAtZeroAndFaultsOneElementPastTheEnd) {
  // Sizes below, at and just above a page, and one of several pages.
  for (const std::size_t size : {std::size_t{1}, std::size_t{1000}, std::size_t{1024}, std::size_t{1025},
                                 std::size_t{100000}}) {
    ZeroBlock<float> block(size);
    ASSERT_EQ(block.size(), size);
    block[0] = 1.0f;
    block[size - 1] = 2.0f;
    for (std::size_t i = 1; i + 1 < size; ++i) ASSERT_EQ(block[i], 0.0f) << size << " " << i;
    EXPECT_EQ(block[0], size == 1 ? 2.0f : 1.0f);
    EXPECT_EQ(block[size - 1], 2.0f);
    EXPECT_DEATH(static_cast<volatile float*>(block.data())[size] = 3.0f, "") << size;
  }
  ZeroBlock<std::int64_t> wide(3);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.data()) % alignof(std::int64_t), 0u);
  EXPECT_DEATH(static_cast<volatile std::int64_t*>(wide.data())[3] = 1, "");
}

}  // namespace
}  // namespace gralvo
