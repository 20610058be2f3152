/*
 * Ends the run when a fixed capacity is exceeded. value_store_violation closes the report unit,
 * writes two console lines naming the series, the entry and the store's range, then calls
 * fatal_dimension_violation, which writes the closing pair and stops.
 */
#include "model/limit_stops.hpp"

#include <string>

#include "model/units.hpp"
#include "records/console_dialogue.hpp"

namespace gralvo {

void fatal_dimension_violation(Records& io) {
  static const Layout kFatalError[] = {
      Layout("(13x,'This is a fatal error and indicates a dimension violation.')"),
      Layout("(13x,'Contact your computer programmer for assisatance')"),
  };
  write_lines(io, kFatalError);
  io.stop();
}

void value_store_violation(Records& io, const SeriesStore& store, int k, const char* what, std::int64_t entry) {
  static const Layout kEntry("(13x,'The radius ',i7,' has ',a,' of ',a,' units, which the')");
  static const Layout kStoreRange("(13x,'value store cannot hold (',a,' to ',a,'). Program Terminating...')");
  io.close(kReportUnit);
  io.write(kConsole, kEntry, {k, what, std::to_string(entry)});
  // The bounds go out as text through std::to_string because lowest() and highest() are 64-bit
  // values.
  io.write(kConsole, kStoreRange, {std::to_string(store.lowest()), std::to_string(store.highest())});
  fatal_dimension_violation(io);
}

}  // namespace gralvo
