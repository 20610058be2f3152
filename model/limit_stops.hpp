// The stops of a violated capacity: the messages that name the value and the
// limit, then the end of the run.
#pragma once

#include <cstdint>

#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {

// The closing pair of every fatal dimension violation, then the stop.
[[noreturn]] void fatal_dimension_violation(Records& io);

// An entry of series k that the value store cannot hold ends the run like a
// dimension violation: the report file is closed, two lines name the series,
// the entry (`what`: "a value" or "an index") and the store's range.
[[noreturn]] void value_store_violation(Records& io, const SeriesStore& store, int k, const char* what,
                                        std::int64_t entry);

}  // namespace gralvo
