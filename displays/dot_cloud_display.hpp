// The age-class dot-cloud display, option 3 of the Main Program Menu: the
// class and spline dialogs, the cloud build and fits, the two-panel plot (the
// clouds with their curves above; a legend or a 3-D view of the curves below)
// and the PLOT APPEARANCE MENU, from which the user restyles the plot, turns
// the 3-D view on and off, normalises the clouds, views one class, saves data
// or the plot, resets and rebuilds, or returns to the main program.
//
// The display keeps its settings, its class table and its flags from one
// visit to the next; the viewing angles, the device and the 3-D switch are
// set again at every entry and the appearance after the dialogs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "displays/class_dialogs.hpp"
#include "displays/cloud_build.hpp"
#include "displays/display_cycle.hpp"
#include "displays/plot_style.hpp"
#include "displays/single_class_view.hpp"
#include "fitting/cloud_fit.hpp"
#include "fitting/partition.hpp"
#include "model/age_class_table.hpp"
#include "model/load_state.hpp"
#include "model/modes.hpp"
#include "model/age_class_planes.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"

namespace gralvo {

class DotCloudDisplay {
 public:
  DotCloudDisplay(Records& io, Release release, ScreenDevice& screen, AgeClassPlanes& rdata, CloudFitter& fitter,
                  RandomStream& random);
  DotCloudDisplay(const DotCloudDisplay&) = delete;
  DotCloudDisplay& operator=(const DotCloudDisplay&) = delete;

  // One visit: dialogs, build, plot and menu; returns on a negative menu code.
  void run(const SeriesStore& store, const LoadState& state);

  // What the visits leave behind (for the callers' checks).
  const AgeClassTable& table() const { return table_; }
  const PlotStyle& style() const { return style_; }
  bool normalized() const { return normalized_; }
  bool curves_viewed() const { return curves_viewed_; }

 private:
  enum class After { draw, menu, rebuild, leave };

  void restyle(PlotOption option);
  void draw(const LoadState& state);
  void clouds_and_curves(const std::string& title);
  void legend();
  void wide_legend();
  void view_3d();
  After menu(int ivar);
  // Codes 20 and 21; an altitude the 3-D view cannot take is asked again.
  After change_angle(float& angle, const Layout& prompt, bool altitude);
  void frame_flat_data();
  After normalise();
  After view_class(int ivar);
  // Writes `lines` and waits for RETURN.
  void notice(std::span<const Layout> lines);

  Records& io_;
  Release release_;
  ScreenDevice& screen_;
  AgeClassPlanes& rdata_;
  ClassDialogs dialogs_;
  CloudBuild build_;
  SingleClassView single_;

  AgeClassTable table_;
  PlotStyle style_;
  int plotmode_ = kAgeClassClouds;
  float altitude_ = 80.0f;
  float azimuth_ = 125.0f;
  std::string plotdev_;
  bool view3d_ = false;         // the bottom panel shows the 3-D view, not the legend
  bool normalized_ = false;     // the clouds and curves are normalised until RESET
  bool curves_viewed_ = false;  // the single-class view was shown since RESET
  std::string x_label_;
  std::string y_label_;

  // Double-precision copies of the drawn coordinates, reused by every drawing.
  PolylineBuffer polyline_;
  std::vector<double> x3_, y3_, z3_;
};

}  // namespace gralvo
