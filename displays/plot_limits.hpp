// What PLplot refuses on a plot's axes, checked before a setting reaches it.
//
// PLplot ends the whole run ("Program aborted", status 1) when a major tick
// spacing is far too small for its axis, and refuses a 3-D box (drawing
// nothing of it, and ending the run as well once a tick spacing is given for
// the z axis) whose viewing altitude lies outside 0 to 90 degrees or whose x
// or z range has no width. The displays ask these checks before they store
// an answer, so that every answer PLplot takes keeps its effect and every
// other one is refused and asked again.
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

// A range of no width, as the data can give it (all values equal), is
// widened by one unit on each side; any other range is left as it is.
void widen_flat_range(float& low, float& high);

}  // namespace gralvo
