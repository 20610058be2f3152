// A report file in the middle of a run, for the tests of what the files hold
// while the program waits: many complete records (more than one buffer of the
// stream) and one record left open by "$".
#pragma once

#include <filesystem>
#include <string>

#include "records/internal_record.hpp"
#include "records/records.hpp"
#include "tests/common/scratch.hpp"

namespace gralvo::testing {

struct RecordsInFlight {
  std::filesystem::path file;
  std::string complete;  // the complete records written, as the file must hold them
};

// Opens the scratch file "report" on unit 16 of `io`, writes 300 records
// " class   N" into it and leaves the record " open " open.
inline RecordsInFlight write_records_leaving_one_open(Records& io) {
  static const Layout kLine("(1x,'class ',i3)");
  static const Layout kOpen("(1x,'open ',$)");
  RecordsInFlight report{test_scratch_file("report"), ""};
  io.open(16, report.file.string(), {});
  for (int i = 1; i <= 300; ++i) {
    io.write(16, kLine, {i});
    report.complete += format_record(kLine, {i}) + "\n";
  }
  io.write(16, kOpen, {});
  return report;
}

}  // namespace gralvo::testing
