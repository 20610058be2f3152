// The check both spline engines are held to against the dense solution: a
// relative error of at most 1e-9, measured against the larger of `scale` and
// the value wanted (so that values near zero are measured on their curve's
// own scale).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace gralvo::testing {

inline void expect_close(double got, double want, double scale, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), 1e-9 * std::max(scale, std::fabs(want))) << what << ": " << got << " vs " << want;
}

}  // namespace gralvo::testing
