// Regional curve standardisation end to end on the sample file with its pith
// offsets: the saved means against the mean width by cambial age worked out
// here from the raw file and the offsets, and the saved curve against a dense
// solution of the smoothing spline through those means.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/common/dense_spline_reference.hpp"
#include "decade_file.hpp"
#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

TEST(RcsRun, SavedMeansAndCurveMatchAnIndependentComputation) {
  const auto dir = fresh_scratch("rcs_gp");
  copy_example("gp.raw", dir);
  copy_example("gp.pith", dir);
  // RCS with jdt -10; leave the curve display, no refit, save, leave the
  // index display, exit.
  const RunResult run = run_release("gralvo25w", dir, "gp.raw\nt\ngp.pith\n1\n3\n-10\n-1\nf\nt\n-1\n5\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("RETURN to RCS MENU [-1]"), std::string::npos);
  EXPECT_NE(run.out.find("RETURN to MAIN MENU [-1]"), std::string::npos);

  const auto series = read_decade_values(dir / "gp.raw");
  const auto pith_lines = lines_of(file_text(dir / "gp.pith"));
  std::vector<double> sum(2101, 0.0), count(2101, 0.0);
  int agemin = 3000, agemax = 0;
  for (std::size_t k = 0; k < series.size(); ++k) {
    const int pith = std::stoi(pith_lines[k + 1]);
    for (std::size_t j = 0; j < series[k].size(); ++j) {
      const int age = pith + static_cast<int>(j) + 1;
      sum[age] += static_cast<float>(series[k][j]) / 100.0f;
      count[age] += 1.0;
      agemin = std::min(agemin, age);
      agemax = std::max(agemax, age);
    }
  }
  const int n = agemax - agemin + 1;
  std::vector<double> x(n), means(n), w(n, 1.0);
  for (int j = 0; j < n; ++j) {
    x[j] = j + 1;
    means[j] = count[agemin + j] > 0 ? sum[agemin + j] / count[agemin + j] : 0.0;
  }
  const double bw = std::lround(0.1 * n);
  const SpacingBand band{static_cast<double>(4.0f / 3.0f) / 2.0, static_cast<double>(1.0f / 3.0f) / 2.0};
  const DenseSplineFit fit = dense_smoothing_spline(x, means, w, lambda_of_rho(rho_of_bandwidth(bw)), band);

  const auto lines = lines_of(file_text(dir / "GralvoRCS_out"));
  ASSERT_EQ(static_cast<int>(lines.size()), n + 2);
  EXPECT_EQ(lines[0], " Gralvo RCS output.  Input File : gp.raw" + std::string(34, ' '));
  EXPECT_EQ(lines[1], "  AGE     MEAN    RG-curve");
  for (int j = 0; j < n; ++j) {
    const std::string& line = lines[j + 2];
    ASSERT_EQ(line.size(), 25u) << line;
    EXPECT_EQ(std::stoi(line.substr(1, 4)), agemin + j);
    EXPECT_NEAR(std::stod(line.substr(7, 8)), means[j], 0.0006) << "age " << agemin + j;
    EXPECT_NEAR(std::stod(line.substr(17, 8)), fit.g[j], 0.0006) << "age " << agemin + j;
  }
}

}  // namespace
}  // namespace gralvo::testing
