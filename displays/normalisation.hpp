// Normalisation of the age-class curves and clouds over a common period.
//
// Finds the full time span and the common period of the class curves (the
// years every curve covers), lets the user keep that period or type another,
// and asks for one of two methods: removal of the mean, or removal of the mean
// and scaling to unit standard deviation. The mean (and deviation) of each
// curve's values within the period, and of its cloud's values strictly inside
// it, are then applied to the whole curve and the whole cloud in place. The
// standard errors keep the scale of the fitted curve. Choices and per-class
// results go to the report file, prompts and warnings to the console.
#pragma once

#include "model/age_class_table.hpp"
#include "model/age_class_planes.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// The status handed back.
inline constexpr int kNormalised = 0;  // normalised (also when every class was skipped)
inline constexpr int kDeclined = 1;    // no common period: the user declined one that has a gap

// Normalises with the system's capacities (50 classes, kMaxPoints points) and
// writes its report lines to the report file (unit 16). Returns the status.
int gralvoplt3(Records& io, Release release, AgeClassPlanes& rdata, AgeClassTable& table);

// The same with the capacities and the report unit given: a class capacity
// other than 50, more classes than it, or a cloud or curve above `mxn` points
// (mxn at most kMaxPoints, the size of the planes) stops the run.
int gralvoplt3(Records& io, Release release, int mxnc, int mxn, int report_unit, AgeClassPlanes& rdata,
               AgeClassTable& table);

}  // namespace gralvo
