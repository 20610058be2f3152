// Spline values as the variable of a load, end to end: the bandwidth rule and
// its messages, and stored values checked against a dense solution of the
// smoothing-spline problem.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/common/dense_spline_reference.hpp"
#include "decade_file.hpp"
#include "scripted_run.hpp"

namespace gralvo::testing {
namespace {

// Column k (1-based series) of an age-aligned column file, by row.
std::vector<double> column(const std::string& inc, int k) {
  std::vector<double> values;
  const auto lines = lines_of(inc);
  for (std::size_t r = 1; r < lines.size(); ++r) values.push_back(std::stod(lines[r].substr(15 + 9 * (k - 1), 9)));
  return values;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

const char kRaised[] =
    "\n             The spline bandwidth must be \xB3 2 years.\n             It will be set to 2.\n";

TEST(SplineValues, EachKindOfRuleOnTheSampleFile) {
  const auto series = read_decade_values(std::string(GRALVO_SOURCE_DIR) + "/examples/ca533.raw");
  for (int jdt : {-10, 0, 1, 32}) {
    const auto dir = fresh_scratch("spline_" + std::to_string(jdt));
    copy_example("ca533.raw", dir);
    // Load with spline values, save the age-aligned columns, leave.
    const RunResult run =
        run_release("gralvo25w", dir, "ca533.raw\nf\n2\n" + std::to_string(jdt) + "\n1\n66\n2\n\n3\n-1\n5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count(run.out, kRaised), jdt == 1 ? series.size() : 0u) << jdt;
    const std::string inc = file_text(dir / "AgeAligned.raw.INC");
    if (jdt == 0) continue;  // minimum GCV: checked by the fitting tests
    for (int k : {16, 26}) {  // the shortest series keep the dense solution quick
      const std::vector<int>& raw = series[k - 1];
      const int n = static_cast<int>(raw.size());
      const double bw = jdt == 1 ? 2.0 : jdt > 0 ? jdt : std::max(2L, std::lround(0.1 * n));
      std::vector<double> x(n), f(n), w(n, 1.0);
      for (int i = 0; i < n; ++i) {
        x[i] = i + 1;
        f[i] = static_cast<float>(raw[i]) / 100.0f;
      }
      const SpacingBand band{static_cast<double>(4.0f / 3.0f) / 2.0, static_cast<double>(1.0f / 3.0f) / 2.0};
      const DenseSplineFit fit = dense_smoothing_spline(x, f, w, lambda_of_rho(rho_of_bandwidth(bw)), band);
      const std::vector<double> saved = column(inc, k);
      for (int i = 0; i < n; ++i) {
        const double stored = std::trunc(static_cast<float>(fit.g[i]) * 100.0f) / 100.0;
        EXPECT_NEAR(saved[i], stored, 0.0101) << "jdt " << jdt << " series " << k << " ring " << i + 1;
      }
    }
  }
}

TEST(SplineValues, TooShortASeriesEndsTheRun) {
  std::vector<RawSeries> series = uniform_series(3, 14);
  series[1].values = {40, 50};
  const auto dir = fresh_scratch("spline_short");
  write_decade_file(dir / "short.raw", series);
  const RunResult spline = run_release("gralvo25c", dir, "short.raw\nf\n2\n-10\n5\n");
  EXPECT_EQ(spline.status, 0);
  const std::string tail =
      "             The length of radius       2 := [       2 ] is less\n"
      "             than 3. This is too short to spline. Program Terminating...\n"
      "             This is a fatal error and indicates a dimension violation.\n"
      "             Contact your computer programmer for assisatance\n";
  ASSERT_GE(spline.out.size(), tail.size());
  EXPECT_EQ(spline.out.substr(spline.out.size() - tail.size()), tail);
  // Series 1 (14 rings: bandwidth 1) had its bandwidth raised before the stop.
  EXPECT_EQ(count(spline.out, kRaised), 1u);

  const RunResult raw = run_release("gralvo25c", dir, "short.raw\nf\n1\n5\n");
  EXPECT_NE(raw.out.find("Normal termination of program"), std::string::npos);
}

}  // namespace
}  // namespace gralvo::testing
