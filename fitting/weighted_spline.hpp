// Cubic smoothing spline through n weighted points (x(i), f(i)) with strictly
// increasing x: cubgcv finds the smoothing parameter (minimum generalised
// cross-validation, minimum estimated true mean square error for a known error
// variance, or interpolation for a zero variance); cugcv fits at a smoothing
// parameter given by the caller.
//
// The caller owns every array; element i-1 holds point i:
//   x, f     abscissae and values, n entries
//   dy       relative standard deviations (> 0), n entries; point i has weight
//            1/dy(i)^2. They are scaled by their root mean square during the
//            call and multiplied back before it returns.
//   y        fitted values on return, n entries
//   c        coefficients, ic x 3 column after column: c(i,k) = c[(i-1)+(k-1)*ic];
//            between x(i) and x(i+1) the spline is
//            y(i) + c(i,1)*d + c(i,2)*d^2 + c(i,3)*d^3, d = x - x(i)
//   se       standard errors of the fitted values, n entries
//   wk       work space of at least 7*(ic+2) entries; on return wk[0..6] hold
//            P, the residual degrees of freedom, the GCV, the mean square
//            residual, the estimated true mean square error, the estimated
//            error variance (these four in the units of f) and the mean square
//            of the dy passed in
// ic must be at least n-1. Every failure writes its message, pauses and ends
// the run (RunEnd).
//
// Spacings enter the fit as they are; the earlier release measures them in
// units of their mean.
#pragma once

#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// var in: below 0 unknown error variance (minimum GCV), 0 interpolation, above
// 0 a known error variance (minimum estimated true mean square error). var out:
// the estimated error variance when it came in below 0, otherwise unchanged.
// job: 0 no standard errors, 1 standard errors into se.
void cubgcv(Records& io, Release release, const double* x, const double* f, double* dy, int n, double* y,
            double* c, int ic, double& var, int job, double* se, double* wk);

// Fits at RHO = 1/psb (psb is the p of a bandwidth, see sb1bw2p), with the
// statistics of an unknown error variance; var out: the estimated error
// variance (var is not read). Standard errors are always computed.
void cugcv(Records& io, Release release, double psb, const double* x, const double* f, double* dy, int n,
           double* y, double* c, int ic, double& var, double* se, double* wk);

}  // namespace gralvo
