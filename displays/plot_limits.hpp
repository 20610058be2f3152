// What PLplot refuses on a plot's axes, checked before a setting reaches it.
//
// PLplot ends the whole run ("Program aborted", status 1) when a major tick
// spacing is far too small for its axis, and refuses a 3-D box (drawing
// nothing of it, and ending the run as well once a tick spacing is given for
// the z axis) whose viewing altitude lies outside 0 to 90 degrees or whose x
// or z range has no width. The displays ask these checks before they store
// an answer, so that every answer PLplot takes keeps its effect and every
// other one is refused and asked again.
//
// PLplot also takes an axis with millions of ticks and then draws for
// minutes or hours; an answer that would give an axis more ticks than
// kMaxAxisTicks is refused the same way.
#pragma once

namespace gralvo {

// Viewing altitudes of the 3-D box: 0 to 90 degrees, both included.
bool altitude_accepted(float altitude);

// Whether PLplot draws an axis from `end1` to `end2` (either order) with the
// major tick spacing `spacing`. 0 lets PLplot choose the spacing and a
// negative spacing counts by its magnitude. Any other spacing must be at
// least 1/10000 of the spacing PLplot would choose itself for that axis
// (2, 1 or 5 times a power of 10, from the axis length). PLplot lengthens
// every window by 1/100000 of its width at each end before it chooses, and a
// 2-D window of no width by one unit at each end first; the check does the
// same, in PLplot's double precision.
bool tick_spacing_accepted(float spacing, float end1, float end2);

// A spacing the display sets from its data: the spacing itself where PLplot
// takes it for the axis from `end1` to `end2`, otherwise 0 (PLplot chooses).
float drawable_spacing(float spacing, float end1, float end2);

// The most ticks one axis may have, counted as PLplot walks the axis: every
// major interval it visits (from the multiple of the spacing at or below the
// low end of its window) times the minor intervals of each; a count of 1 or
// less still visits every major tick. On the null device PLplot draws an axis
// of 500,000 ticks in 0.1 to 0.3 s (bench_axis_ticks; the slow end has the
// most major ticks), and the time grows with the count: 2,000,000 ticks take
// about half a second, a minor count of 2,000,000 under PLplot's own spacing
// (14,000,000 ticks) five seconds. The bound takes in every axis the
// displays set from their data (about 375,000 ticks at most) and every count
// up to 9999 (the Y and Z counts are read "(i4)") under PLplot's own spacing
// (at most 9 intervals); it is still 250 ticks to a pixel of a 2000-pixel
// axis, far more than a screen can show.
inline constexpr double kMaxAxisTicks = 500000.0;

// Whether the axis from `end1` to `end2` with the major spacing `spacing` and
// `minor` minor intervals per major has at most kMaxAxisTicks ticks. A
// spacing of 0 counts with the spacing PLplot would choose, a count of 0 with
// the count PLplot would choose (4 or 5); negative values count by their
// magnitude, as PLplot takes them. The spacing must be one PLplot takes.
bool tick_count_accepted(float spacing, int minor, float end1, float end2);

// A range of no width, as the data can give it (all values equal), is
// widened by one unit on each side; any other range is left as it is.
void widen_flat_range(float& low, float& high);

}  // namespace gralvo
