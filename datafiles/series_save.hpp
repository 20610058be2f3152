// The series save files of the aligned-series display: every loaded series,
// aligned by cambial age or by calendar year, either one after the other in
// the decade layout ("AgeAligned.raw.DEC", "Xdated.raw.DEC") or side by side
// in columns with the sample depth ("AgeAligned.raw.INC", "Xdated.raw.INC").
#pragma once

#include <string_view>

#include "model/load_state.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {


// Writes one series in the decade layout on `unit`: n values x[0..n-1]
// starting at position `year` (a calendar year or a cambial age), in
// hundredths (mark 999) or thousandths (mark -9999) of a millimetre, closed
// by the end marker. A value of exactly 999 units is written as 998. The
// first line runs to the next decade boundary; every further line holds ten
// entries, repeats the id with the year of its first entry and is padded with
// blanks to 73 characters. Series of up to kMaxRings values (and more are
// cut to kMaxRings).
void writeinc(Records& io, const float* x, int year, int unit, std::string_view id, int n, int mark);

// The SAVE Data Options menu. save_mode is the record field that gives each
// series' first position: SeriesRecord::kFirstAgeField (files aligned by age)
// or SeriesRecord::kFirstYearField (aligned by year). `work` is a kMaxRings-float work array.
// Returns on selection 3 (in Gralvo24 on any answer other than 1 and 2).
void gralvowrt1(Records& io, Release release, const SeriesStore& store, const LoadState& state, float* work,
                int save_mode);

}  // namespace gralvo
