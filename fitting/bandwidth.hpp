// Conversion between a spline bandwidth and the smoothing parameter p of the
// cubic smoothing splines.
//
// The bandwidth is the period, in x units (years or rings), at which the
// smoothing spline passes a sine wave with half of its amplitude. The spline
// engines fit with RHO = 1/p. The two routines invert each other exactly: a
// bandwidth taken to p and back comes out as the same single-precision value.
#pragma once

#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// 2*pi as the single-precision value widened to double (6.2831854820251465).
// Both conversions use this value, which is what makes them exact inverses of
// each other in single precision.
inline constexpr double kTwoPiSingle = static_cast<double>(6.2831853071795864769f);

// p = 6(1 - cos w)^2 / (2 + cos w) with w = 2*pi/bw. A bandwidth below 2 writes
// its message, pauses and ends the run (RunEnd).
double sb1bw2p(Records& io, float bw);

// The bandwidth of p, the inverse of sb1bw2p, rounded to single precision.
// p outside (0, 24] writes its message and ends the run (RunEnd); the earlier
// release pauses where the later one asks the user to hit RETURN.
float sb1p2bw(Records& io, Release release, double p);

}  // namespace gralvo
