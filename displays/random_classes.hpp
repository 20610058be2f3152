// The random age-class dialog of the dot-cloud display: the classes drawn
// at random from an age range the user gives.
#pragma once

#include "fitting/partition.hpp"
#include "model/age_class_table.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// The random age-class dialog: asks for the number of classes (at most
// max_classes), the lowest start age (agemin..agemax), the highest stop age
// (start..agemax) and a seed, draws the inner boundaries with parti and turns
// them into nclass classes: start[k-1] = boundary k, stop[k-1] = boundary k+1,
// so neighbouring classes share their boundary age. When the range cannot
// hold as many classes, or when max_passes passes of the draw find no
// partition, it says so and asks for all four values again. A count below 2
// ends the run inside parti's sort, as the partition needs at least one inner
// boundary.
void gralvoparti(Records& io, Release release, RandomStream& random, int max_classes, int agemin, int agemax,
                 ClassEntries& start, ClassEntries& stop, int& nclass, int max_passes = kPartitionPasses);

}  // namespace gralvo
