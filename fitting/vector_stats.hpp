// Mean, sample standard deviation and standardisation of a vector of
// single-precision values, in any combination.
#pragma once

#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// Operation codes of amstds, added together (1..7).
inline constexpr int kStatsMean = 1;
inline constexpr int kStatsDeviation = 2;
inline constexpr int kStatsStandardise = 4;

// x[0..l-1] holds the l values (x[i-1] is value i) of a vector of capacity lmax.
//  - mean (iop bit 1): xmean = the mean, summed in double precision;
//  - deviation (bit 2): xstd = the sample standard deviation (divisor l-1)
//    about the mean just computed, or about the given xmean when bit 1 is clear;
//  - standardisation (bit 4): x(i) = (x(i) - xmean) / xstd in single precision,
//    with xmean and xstd as they stand after the other two steps. A standard
//    deviation of 0 leaves the deviations x(i) - xmean unscaled.
// A value not requested is read as given and left alone. Wrong arguments
// (l > lmax, l <= 0, iop outside 1..7, a deviation of a single value) write a
// message, wait for the user and end the run.
void amstds(Records& io, Release release, int lmax, int l, float* x, float& xmean, float& xstd, int iop);

}  // namespace gralvo
