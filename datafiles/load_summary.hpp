// The load summary and the report file's name.
#pragma once

#include <string>
#include <string_view>

#include "model/load_state.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {


// The report file is named from the raw file's base name (up to the first
// period or blank among its first 20 characters) followed by "_Gralvo"
// ("_VARD" in the earlier release); 40 characters, blank-padded.
std::string report_file_name(std::string_view raw_file_name, Release release);

// Derives last_year, first_age and last_age of every loaded series and the
// spans, value range and depths of the load into `state`.
void aboutit(SeriesStore& store, LoadState& state);

// The eight summary lines, to the report file.
void write_load_summary(Records& io, const LoadState& state);

}  // namespace gralvo
