/*
 * Builds the report file's name, sums up a loaded data set and writes that summary to the report
 * unit. aboutit fills the ranges and depth maxima of LoadState from the store's records and
 * values, so it has to run before write_load_summary prints them.
 */
#include "datafiles/load_summary.hpp"

#include <algorithm>

#include "model/units.hpp"

namespace gralvo {

// Keeps at most the first 20 characters, cuts at the first period or space, adds the release
// suffix and pads to 40 with spaces. For example, "oak stand.raw" gives "oak_Gralvo". The name
// reaches at most 27 characters, so the resize only pads.
std::string report_file_name(std::string_view raw_file_name, Release release) {
  const std::string_view head = raw_file_name.substr(0, std::min<std::size_t>(20, raw_file_name.size()));
  const std::size_t cut = head.find_first_of(". ");
  std::string name(head.substr(0, cut == std::string_view::npos ? head.size() : cut));
  name += is_gralvo24(release) ? "_VARD" : "_Gralvo";
  name.resize(40, ' ');
  return name;
}

void aboutit(SeriesStore& store, LoadState& s) {
  // Sentinels that the first series replaces. With no series they stay as they are, so the minima
  // print larger than the maxima.
  s.ymin = 1000.0f;
  s.ymax = -9999.0f;
  s.iyrlast = s.agemax = s.lenmax = -9999;
  s.iyrfirst = s.agemin = s.lenmin = 3000;
  s.depthage = s.depthyear = s.max_age_depth3 = 0;

  for (int k = 1; k <= s.series_count; ++k) {
    SeriesRecord& r = store.record(k);
    // For example, first_year 1850, 100 rings and pith_offset 5 give last_year 1949 and ages 6 to
    // 105.
    r.last_year = r.first_year + r.ring_count - 1;
    r.first_age = r.pith_offset + 1;
    r.last_age = r.pith_offset + r.ring_count;
    s.iyrlast = std::max(s.iyrlast, r.last_year);
    s.iyrfirst = std::min(s.iyrfirst, r.first_year);
    s.lenmin = std::min(s.lenmin, r.ring_count);
    s.lenmax = std::max(s.lenmax, r.ring_count);
    s.agemin = std::min(s.agemin, r.first_age);
    s.agemax = std::max(s.agemax, r.last_age);
    for (int pos = r.first_index; pos <= r.last_index; ++pos) {
      const float v = store.value(k, pos);
      if (s.ymin > v) s.ymin = v;
      if (v > s.ymax) s.ymax = v;
    }
  }
  // Ages and years outside 1..kMaxRings never reach the depth tables (the
  // load refuses such rings), so the scans stay inside them.
  for (int a = 1; a <= std::min(s.agemax, kMaxRings); ++a) {
    // The scan runs upward, so max_age_depth3 ends as the highest age with a depth of 3 or more.
    // It stays 0 if no age has that depth.
    s.depthage = std::max(s.depthage, s.depth_by_age[a]);
    if (s.depth_by_age[a] >= 3) s.max_age_depth3 = a;
  }
  // Years are clamped to 1..kMaxRings, the range of depth_by_year.
  for (int y = std::max(s.iyrfirst, 1); y <= std::min(s.iyrlast, kMaxRings); ++y) {
    s.depthyear = std::max(s.depthyear, s.depth_by_year[y]);
  }
}

void write_load_summary(Records& io, const LoadState& s) {
  static const Layout kInputFile("(/1x,'Input file =: ',a)");
  static const Layout kSeriesCount("(1x,'Contains: ',i8,' series')");
  static const Layout kCalendarPeriod("(1x,'Spanning the calander period ',i4,' -',i4)");
  static const Layout kAges("(1x,'Spanning bological ages ',i4,'-',i4)");
  static const Layout kDepth3AgeLead("(1x,'Maximum age for which there are 3 or more')");
  static const Layout kDepth3Age("(1x,'growth increments is : ',i4)");
  static const Layout kMeasurementCount("(1x,'For a total of ',i10,' measurements')");
  static const Layout kValueRange("(1x,'Ranging from Min. y = ',f8.3,' to Max. y = ',f8.3)");
  io.write(kReportUnit, kInputFile, {s.raw_file_name});
  io.write(kReportUnit, kSeriesCount, {s.series_count});
  io.write(kReportUnit, kCalendarPeriod, {s.iyrfirst, s.iyrlast});
  io.write(kReportUnit, kAges, {s.agemin, s.agemax});
  io.write(kReportUnit, kDepth3AgeLead, {});
  io.write(kReportUnit, kDepth3Age, {s.max_age_depth3});
  io.write(kReportUnit, kMeasurementCount, {s.measurement_count});
  io.write(kReportUnit, kValueRange, {s.ymin, s.ymax});
}

}  // namespace gralvo
