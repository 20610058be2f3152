// A dense, direct solution of the penalised least-squares smoothing-spline
// problem, to check the banded spline engines against.
//
// For knots x(1) < ... < x(n), values f and positive weights w, the natural
// cubic spline g minimising
//     sum_i w(i) (f(i) - g(x(i)))^2 + lambda * integral g''(t)^2 dt
// is found from its values g(i) and its second derivatives gamma(i) at the
// knots (gamma(1) = gamma(n) = 0). With the n x (n-2) divided-difference matrix
// Q and the (n-2) x (n-2) knot-spacing matrix M (the tridiagonal matrix with
// M(i,i) = (h(i-1) + h(i))/3 and M(i,i+1) = h(i)/6), the spline satisfies
// Q'g = M gamma and its curvature integral is gamma' M gamma. Setting the
// gradient to zero gives W(g - f) + lambda Q gamma = 0, so
//     (M + lambda Q' W^-1 Q) gamma = Q' f,   g = f - lambda W^-1 Q gamma,
// and the influence matrix A (g = A f) is I - lambda W^-1 Q Z Q' with
// Z = (M + lambda Q' W^-1 Q)^-1. This form stays well conditioned from the
// interpolating spline (lambda = 0) to the straight-line limit. Every matrix is
// formed in full and Z is found by Gaussian elimination in long double.
//
// The program's splines weigh the curvature integral by RHO/2 (lambda_of_rho)
// against the weights 1/dy^2 of dy scaled to unit root mean square
// (weights_of_dy).
#pragma once

#include <optional>
#include <vector>

namespace gralvo::testing {

// The knot-spacing matrix of equal spacings given entry by entry, for fits whose
// band differs from the exact one (diag on the diagonal, off beside it).
struct SpacingBand {
  double diag;
  double off;
};

struct DenseSplineFit {
  std::vector<double> g;         // fitted values
  std::vector<double> gamma;     // second derivatives at the knots
  std::vector<double> leverage;  // diagonal of the influence matrix
  double rss = 0.0;              // weighted residual sum of squares
  double residual_df = 0.0;      // trace of (I - A)

  double gcv() const { return static_cast<double>(g.size()) * rss / (residual_df * residual_df); }
  double mean_square_residual() const { return rss / static_cast<double>(g.size()); }
  double error_variance() const { return rss / residual_df; }
  // Estimated true mean square error for a known error variance.
  double true_mse(double var) const;
  // Piecewise-cubic coefficients c(i,1..3) of interval i (0-based, i < n-1):
  // g(i) + c1 d + c2 d^2 + c3 d^3 with d = t - x(i).
  double coefficient(const std::vector<double>& x, int i, int k) const;
};

DenseSplineFit dense_smoothing_spline(const std::vector<double>& x, const std::vector<double>& f,
                                      const std::vector<double>& w, double lambda,
                                      std::optional<SpacingBand> band = std::nullopt);

inline double lambda_of_rho(double rho) { return rho / 2.0; }

// The smoothing parameter RHO of a bandwidth, worked out here with 2 pi held
// in single precision as the program holds it.
double rho_of_bandwidth(double bw);

// 1/dy(i)^2 after dy is divided by its root mean square.
std::vector<double> weights_of_dy(const std::vector<double>& dy);

}  // namespace gralvo::testing
