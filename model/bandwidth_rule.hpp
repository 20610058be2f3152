// The jdt rule of every spline menu: how a bandwidth follows from the rule and
// the length of what is fitted.
#pragma once

namespace gralvo {

// Bandwidth of a series or curve of `length` values under the rule `jdt`:
// -1 for jdt 0 (minimum GCV); the nearest integer of (-jdt/100)*length for a
// negative jdt; jdt itself otherwise. Raising to 2 is the caller's.
int bandwidth_from_rule(int jdt, int length);

// The bandwidth (-jdt/100)*length of a negative rule, unrounded. The rule is
// negated as a real number, so the most negative jdt gives the same bandwidth
// as the one above it.
float percent_bandwidth(int jdt, float length);

}  // namespace gralvo
