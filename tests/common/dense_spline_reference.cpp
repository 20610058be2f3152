/*
 * Solves the smoothing-spline problem of the header directly: the divided-difference matrix Q, its
 * transpose and the spacing matrix are built in full in long double, the system M + lambda Q' W^-1
 * Q is inverted by `solve` against the identity, and Z Q' then yields gamma, the fitted values,
 * the leverages, the weighted residual sum of squares and the trace of I - A in one pass over the
 * knots. The fit's methods derive the true MSE and the per-interval cubic coefficients from those
 * stored results, and `weights_of_dy` and `rho_of_bandwidth` turn the program's inputs into the w
 * and RHO the solver is given.
 */
#include "tests/common/dense_spline_reference.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace gralvo::testing {

namespace {

using Real = long double;
using Matrix = std::vector<std::vector<Real>>;

Matrix zeros(std::size_t rows, std::size_t cols) { return Matrix(rows, std::vector<Real>(cols, 0.0L)); }

// a^-1 b by Gaussian elimination with partial pivoting (a is square).
Matrix solve(Matrix a, Matrix b) {
  const std::size_t n = a.size();
  const std::size_t m = b.empty() ? 0 : b[0].size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t piv = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[piv][k])) piv = i;
    // A zero pivot after the largest entry of the column was chosen means the column is zero from
    // row k down, so the matrix is singular; it throws rather than divide by zero.
    if (a[piv][k] == 0.0L) throw std::runtime_error("singular matrix");
    std::swap(a[k], a[piv]);
    std::swap(b[k], b[piv]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const Real factor = a[i][k] / a[k][k];
      // Rows that already hold zero below the pivot are skipped, which leaves the banded spline
      // system cheap to reduce.
      if (factor == 0.0L) continue;
      for (std::size_t j = k; j < n; ++j) a[i][j] -= factor * a[k][j];
      for (std::size_t j = 0; j < m; ++j) b[i][j] -= factor * b[k][j];
    }
  }
  // Back substitution from the last row up; `k-- > 0` lets the unsigned counter stop after row 0.
  for (std::size_t k = n; k-- > 0;) {
    for (std::size_t j = 0; j < m; ++j) {
      Real s = b[k][j];
      for (std::size_t i = k + 1; i < n; ++i) s -= a[k][i] * b[i][j];
      b[k][j] = s / a[k][k];
    }
  }
  return b;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix c = zeros(a.size(), b.empty() ? 0 : b[0].size());
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t k = 0; k < b.size(); ++k)
      for (std::size_t j = 0; j < c[i].size(); ++j) c[i][j] += a[i][k] * b[k][j];
  return c;
}

}  // namespace

double DenseSplineFit::true_mse(double var) const {
  const double n = static_cast<double>(g.size());
  // RSS/n minus 2 var tr(I - A)/n plus var, clamped at zero because the estimate can come out
  // negative.
  return std::max(mean_square_residual() - 2.0 * var * residual_df / n + var, 0.0);
}

double DenseSplineFit::coefficient(const std::vector<double>& x, int i, int k) const {
  const double h = x[i + 1] - x[i];
  switch (k) {
    // The slope is the divided difference corrected by the end curvatures; with gamma all zero it
    // is (g[i+1] - g[i]) / h, a straight line.
    case 1: return (g[i + 1] - g[i]) / h - h * (2.0 * gamma[i] + gamma[i + 1]) / 6.0;
    case 2: return gamma[i] / 2.0;
    default: return (gamma[i + 1] - gamma[i]) / (6.0 * h);
  }
}

DenseSplineFit dense_smoothing_spline(const std::vector<double>& x, const std::vector<double>& f,
                                      const std::vector<double>& w, double lambda, std::optional<SpacingBand> band) {
  const std::size_t n = x.size();
  if (n < 3 || f.size() != n || w.size() != n) throw std::invalid_argument("dense_smoothing_spline: sizes");
  // m interior knots, one column of Q each; fewer than three knots leave none, hence the size
  // check.
  const std::size_t m = n - 2;
  std::vector<Real> h(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) h[i] = static_cast<Real>(x[i + 1]) - static_cast<Real>(x[i]);

  // Q (n x m): column j belongs to the interior knot j+1 (0-based).
  Matrix q = zeros(n, m);
  Matrix qt = zeros(m, n);
  Matrix spacing = zeros(m, m);
  for (std::size_t j = 0; j < m; ++j) {
    q[j][j] = 1.0L / h[j];
    q[j + 1][j] = -1.0L / h[j] - 1.0L / h[j + 1];
    q[j + 2][j] = 1.0L / h[j + 1];
    for (std::size_t i = 0; i < 3; ++i) qt[j][j + i] = q[j + i][j];
    // A given band replaces the exact spacing entries with the same diag and off values on every
    // row.
    spacing[j][j] = band ? band->diag : (h[j] + h[j + 1]) / 3.0L;
    if (j + 1 < m) spacing[j][j + 1] = spacing[j + 1][j] = band ? band->off : h[j + 1] / 6.0L;
  }

  // M + lambda Q' W^-1 Q and its inverse Z.
  Matrix system = spacing;
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < m; ++j)
      for (std::size_t k = 0; k < n; ++k) system[i][j] += static_cast<Real>(lambda) * qt[i][k] * q[k][j] / w[k];
  Matrix identity = zeros(m, m);
  for (std::size_t i = 0; i < m; ++i) identity[i][i] = 1.0L;
  const Matrix z = solve(system, identity);
  const Matrix zqt = multiply(z, qt);  // Z Q'

  DenseSplineFit fit;
  fit.g.resize(n);
  fit.leverage.resize(n);
  fit.gamma.assign(n, 0.0);
  std::vector<Real> gamma(n, 0.0L);
  // gamma[0] and gamma[n-1] stay zero as the natural end conditions; only the interior entries
  // come from Z Q' f.
  for (std::size_t j = 0; j < m; ++j) {
    Real sum = 0.0L;
    for (std::size_t k = 0; k < n; ++k) sum += zqt[j][k] * f[k];
    gamma[j + 1] = sum;
    fit.gamma[j + 1] = static_cast<double>(sum);
  }
  Real rss = 0.0L;
  Real trace = 0.0L;
  for (std::size_t i = 0; i < n; ++i) {
    Real qgamma = 0.0L;  // (Q gamma)(i)
    Real qzq = 0.0L;     // (Q Z Q')(i,i)
    for (std::size_t j = 0; j < m; ++j) {
      qgamma += q[i][j] * gamma[j + 1];
      qzq += q[i][j] * zqt[j][i];
    }
    // The residual comes from lambda W^-1 Q gamma instead of forming A f, following g = f - lambda
    // W^-1 Q gamma.
    const Real residual = static_cast<Real>(lambda) * qgamma / w[i];  // f - g
    fit.g[i] = static_cast<double>(f[i] - residual);
    const Real influence = static_cast<Real>(lambda) * qzq / w[i];  // (I - A)(i,i)
    fit.leverage[i] = static_cast<double>(1.0L - influence);
    trace += influence;
    rss += w[i] * residual * residual;
  }
  fit.rss = static_cast<double>(rss);
  fit.residual_df = static_cast<double>(trace);
  return fit;
}

std::vector<double> weights_of_dy(const std::vector<double>& dy) {
  double sum = 0.0;
  for (double d : dy) sum += d * d;
  // Example: dy = {1, 2} gives rms2 = 2.5 and w = {2.5, 0.625}.
  const double rms2 = sum / static_cast<double>(dy.size());
  std::vector<double> w(dy.size());
  for (std::size_t i = 0; i < dy.size(); ++i) w[i] = rms2 / (dy[i] * dy[i]);
  return w;
}

double rho_of_bandwidth(double bw) {
  const double two_pi = static_cast<double>(static_cast<float>(2.0 * 3.14159265358979323846));
  const double c = std::cos(two_pi / bw) - 1.0;
  // rho = (c + 3) / (6 c^2); a wider bandwidth brings c nearer zero and so makes rho larger.
  return 1.0 / ((6.0 * c) * c / (c + 3.0));
}

}  // namespace gralvo::testing
