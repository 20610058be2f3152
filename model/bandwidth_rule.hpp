// The jdt rule: how a spline's bandwidth follows from the parameter jdt the
// user types and the length of what is fitted. It comes in two forms: the
// spline menus' rule, rounded to whole years, and the class cloud rule, kept
// real. Raising a bandwidth to the least one, 2, is the caller's.
#pragma once

namespace gralvo {

// The rule of the two spline detrending menus: the spline values of the Data
// Transformation Menu (datafiles/spline_loading.cpp, every series of `length`
// rings) and the regional curve (fitting/regional_curve.cpp, the curve of
// `length` ages). -1 for jdt 0 (minimum GCV); for a negative jdt the nearest
// integer of (-jdt/100)*length, halves away from zero, and INT_MAX (the widest
// bandwidth) for a rule that leaves the integer range; jdt itself otherwise.
int spline_menu_bandwidth(int jdt, int length);

// The rule of the dot-cloud classes (displays/cloud_build.cpp, one class and
// the `year_span` of its plot): 0 for jdt 0 (minimum GCV, the fit finds it);
// for a negative jdt (-jdt/100)*year_span in single precision, not rounded;
// jdt as a real number otherwise.
float class_cloud_bandwidth(int jdt, float year_span);

}  // namespace gralvo
