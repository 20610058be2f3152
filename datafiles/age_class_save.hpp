// The data files of the age-class analysis, each written into a file whose
// name the user gives when it is saved:
//  - gralvowrt2, the SAVE Data Options menu of the dot-cloud display: the
//    cloud points and the class curves in columns, the class curves in the
//    index layout, the spline statistics of every class, and the normalised
//    curves in both layouts;
//  - gralvowrt3, saved from the single-class view: every class curve with its
//    standard errors in one column file.
// Column rows run to the largest cloud or curve; a class with fewer points
// shows year 0 and value 0.000 in the rows past its own count.
#pragma once

#include "model/age_class_table.hpp"
#include "model/age_class_planes.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {


// Runs the menu until the user picks 7 or answers R at the notice that the
// normalised saves need a normalisation first. `normalized` is set once the
// clouds and curves have been normalised. The index saves use fit_y as work.
void gralvowrt2(Records& io, Release release, AgeClassPlanes& rdata, const AgeClassTable& table, bool normalized);

// Asks for the file name, writes the file and closes it; nothing on the
// console beyond the name prompt.
void gralvowrt3(Records& io, const AgeClassPlanes& rdata, const AgeClassTable& table);

}  // namespace gralvo
