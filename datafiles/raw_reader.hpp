// Reader of the decadal raw ring-width layout: one series per call.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// Reads series `iser` from the file open on `unit`. On a normal return the
// series' id, first year, length n, values x (millimetres, element j-1 for
// ring j) and end marker are set; `raw`, when given, receives the integers as
// read from the file (the first mx of them). At the end of the file ieof
// becomes 1 and whatever the call delivered is to be discarded.
class RawReader {
 public:
  void readdec(Records& io, Release release, int mx, std::string& id, int& year, int& n, float* x, int unit,
               int& mark, int& ieof, std::string& title, int iser, std::int32_t* raw = nullptr);

 private:
  const Layout& line_layout(int count);
  std::map<int, Layout> layouts_;  // "(12x,nn(i6))" by field count, parsed at first use
};

// Number of value fields on the first line of a series starting in `year`:
// the years left in its decade.
int first_line_count(int year);

}  // namespace gralvo
