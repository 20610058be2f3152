// The pith-offset dialogue and the reading of the pith-offset file.
#pragma once

#include "dialogue/load_state.hpp"
#include "dialogue/series_store.hpp"
#include "records/records.hpp"
#include "records/release.hpp"

namespace gralvo {

inline constexpr int kInputUnit = 14;

// Runs after a true answer to "Is there a pith offset file ?": asks for the
// file and the layout of its records, and reads the offsets into the series
// records 1, 2, ... in file order. Leaves unit 14 open.
void read_pith_offsets(Records& io, Release release, SeriesStore& store, LoadState& state);

// The closing pair of every fatal dimension violation, then the stop.
[[noreturn]] void fatal_dimension_violation(Records& io);

// An entry of series k that the value store cannot hold ends the run like a
// dimension violation: the report file is closed, two lines name the series,
// the entry (`what`: "a value" or "an index") and the store's range.
[[noreturn]] void value_store_violation(Records& io, const SeriesStore& store, int k, const char* what,
                                        std::int64_t entry);

}  // namespace gralvo
