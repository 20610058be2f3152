// The merge of a cloud with tens of thousands of points in one year: the
// merged point stays on its year exactly, while the mean value keeps its
// single-precision sum.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "fitting/cloud_fit.hpp"
#include "model/age_class_planes.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

TEST(MergeYear, ManyPointsInOneYearKeepThatYearExactly) {
  auto planes = std::make_unique<AgeClassPlanes>();
  // 20,000 points in 1999, then 3 in 2000 and 12,345 in 2001; a single-
  // precision mean of 20,000 times 1999 is not 1999.
  struct Year {
    float year;
    int points;
  };
  const Year years[] = {{1999.0f, 20000}, {2000.0f, 3}, {2001.0f, 12345}};
  int ni = 0;
  for (const Year& y : years) {
    for (int k = 0; k < y.points; ++k) {
      ++ni;
      planes->fit_x(ni) = y.year;
      planes->fit_y(ni) = 0.1f + 0.37f * static_cast<float>(k % 11);
    }
  }
  float drifted = 0.0f;
  for (int k = 0; k < 20000; ++k) drifted += 1999.0f;
  ASSERT_NE(drifted / 20000.0f, 1999.0f) << "the sum no longer shows the fault";

  testing::ScriptedConsole console;
  int ns = 0;
  std::vector<std::int32_t> cnt(kMaxPoints);
  CloudFitter::amrep(console.io, *planes, kMaxPoints, ni, kMergeTolerance, ns, cnt.data());
  ASSERT_EQ(ns, 3);
  int first = 1;
  for (int i = 1; i <= 3; ++i) {
    const Year& y = years[i - 1];
    // The mean value as the merge forms it: a single-precision running sum.
    float sum = 0.0f;
    for (int k = first; k < first + y.points; ++k) sum += planes->fit_y(k);
    first += y.points;
    EXPECT_EQ(planes->merged_x(i), y.year) << i;
    EXPECT_EQ(planes->merged_y(i), sum / static_cast<float>(y.points)) << i;
    EXPECT_EQ(cnt[static_cast<std::size_t>(i - 1)], y.points) << i;
  }
  EXPECT_EQ(console.out(), "");
}

}  // namespace
}  // namespace gralvo
