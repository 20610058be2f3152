// The pith-offset dialogue and the reading of the pith-offset file.
#pragma once

#include "model/load_state.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {

// Runs after a true answer to "Is there a pith offset file ?": asks for the
// file and the layout of its records, and reads the offsets into the series
// records 1, 2, ... in file order. Leaves unit 14 open.
void read_pith_offsets(Records& io, Release release, SeriesStore& store, LoadState& state);

}  // namespace gralvo
