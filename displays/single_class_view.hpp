// The single-class view of the dot-cloud display: one age class at a time,
// its dot cloud, its spline curve and the curve plus and minus one standard
// error, with the eight spline statistics of the class under the plot and in
// the report file. It lists the classes, lets the user pick one, draws it and
// runs its own PLOT APPEARANCE MENU until the user enters a negative code.
//
// The view has no appearance settings of its own: it works on the dot-cloud
// display's PlotStyle (ranges and ticks included), and what it changes there
// stays changed when it returns. Only the dark-background flag that decides
// colour 15 in its drawings is its own: set at entry and by RESET, changed
// with the background; the dot-cloud display's flag is left as it was.
#pragma once

#include <string>

#include "displays/display_cycle.hpp"
#include "displays/plot_style.hpp"
#include "model/age_class_table.hpp"
#include "model/age_class_planes.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// Fills the drawing planes with class s (1-based) and sets the x and y
// windows and tick spacings of `style` from its points:
//   work_z  curve years       curve_x  curve values
//   merged_y upper bound      merged_x lower bound (curve value +- its error)
//   fit_x   cloud years       fit_y    cloud values
// The x window runs from the decade at or below the first year to the next
// decade above the last; the y window from the lowest value rounded to the
// highest rounded plus 0.5.
void fill_class_view(AgeClassPlanes& rdata, const AgeClassTable& table, int s, PlotStyle& style);

class SingleClassView {
 public:
  // Runs the view until a negative menu code, drawing through the run's
  // `screen` device. `ivar` chooses the y label. With no class in the table
  // it returns at once.
  void run(Records& io, Release release, ScreenDevice& screen, AgeClassPlanes& rdata, const AgeClassTable& table,
           PlotStyle& dot_cloud_style, int ivar);

  // The view's own dark-background flag (1: colour 15 is white).
  int darkbg() const { return darkbg_; }

 private:
  int select_class(Records& io, Release release, const AgeClassPlanes& rdata, const AgeClassTable& table);
  void report_statistics(Records& io, const AgeClassTable& table, int s);
  void appearance(Records& io, Release release, PlotOption option, PlotStyle& style, const AgeClassTable& table);
  void draw(Records& io, Release release, ScreenDevice& screen, const AgeClassPlanes& rdata,
            const AgeClassTable& table, const PlotStyle& style, int ivar, int s);

  int darkbg_ = 1;
  std::string plotdev_{kScreenDevice};
  std::string stats_header_;
  std::string class_line_;
  std::string values_line_;
  PolylineBuffer polyline_;
};

}  // namespace gralvo
