// The main program's own variables: kept from one load to the next and handed
// to the displays and the standardisation by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/modes.hpp"
#include "model/series_store.hpp"

namespace gralvo {

struct LoadState {
  std::string raw_file_name = std::string(40, ' ');  // as typed, 40 characters
  std::string title_line = std::string(80, ' ');     // 80 characters

  std::int32_t ivar = 0;  // kRawWidths, kSplineValues, kRcsIndices or kWidthsWithCurve
  std::int32_t jdt = 0;
  std::int32_t spline_bandwidth = 0;

  // Sample depth indexed by the cambial age or the calendar year itself
  // (entries 1..kMaxRings; entry 0 is unused).
  std::array<std::int32_t, kMaxRings + 1> depth_by_age{};
  std::array<std::int32_t, kMaxRings + 1> depth_by_year{};

  std::int32_t series_count = 0;
  std::int32_t measurement_count = 0;

  // Work arrays of one series (element j-1 holds ring j).
  std::vector<float> x = std::vector<float>(kMaxRings);
  std::vector<float> spl = std::vector<float>(kMaxRings);
  std::vector<float> work = std::vector<float>(kMaxRings);

  // Series ids in file order, 8 characters each (element k for series k).
  std::vector<std::string> series_ids = std::vector<std::string>(kMaxSeries + 1, std::string(8, ' '));

  // Load summary.
  std::int32_t iyrfirst = 0, iyrlast = 0;
  std::int32_t agemin = 0, agemax = 0;
  float ymin = 0.0f, ymax = 0.0f;
  std::int32_t lenmin = 0, lenmax = 0;
  std::int32_t depthage = 0, depthyear = 0;
  std::int32_t max_age_depth3 = 0;

  // Regional growth curve: element j-1 for cambial age agemin + j - 1.
  std::array<float, kMaxRings> rcs_curve{};

  std::int32_t menu_option = 0;
};

}  // namespace gralvo
