// The cloud build of the dot-cloud display: gathers the dot cloud of every age
// class from the series store, checks its size, works out each class's
// bandwidth, fits the class spline through the cloud, copies the curve into
// the class planes, reports the extremes and sets the axes of the plot.
#pragma once

#include <cstdint>
#include <string>

#include "displays/plot_style.hpp"
#include "fitting/cloud_fit.hpp"
#include "model/age_class_table.hpp"
#include "model/modes.hpp"
#include "model/age_class_planes.hpp"
#include "model/release.hpp"
#include "model/series_store.hpp"
#include "records/records.hpp"
#include "records/zero_block.hpp"

namespace gralvo {

// What the build reads of the loaded series.
struct CloudSource {
  const SeriesStore& store;
  int series_count = 0;
  int ivar = kRawWidths;  // kRawWidths: the y label names ring widths, else spline values
};

class CloudBuild {
 public:
  enum class Result {
    plotted,   // every kept class is fitted; the plot may be drawn
    redefine,  // the user must define the classes again
  };

  CloudBuild(Records& io, Release release, AgeClassPlanes& rdata, CloudFitter& fitter);
  CloudBuild(const CloudBuild&) = delete;
  CloudBuild& operator=(const CloudBuild&) = delete;

  // Builds and fits the clouds of table's classes 1..nclass. Fills the class
  // planes, table's counts, labels and statistics, and the ranges, ticks and
  // labels of the plot. A class with fewer than 3 points lets the user keep
  // the classes before it (nclass is cut) or redefine the classes.
  Result run(const CloudSource& source, AgeClassTable& table, PlotStyle& style, std::string& x_label,
             std::string& y_label);

 private:
  enum class Cloud { kept, too_large, too_small };
  // The answers of the menu for a class with fewer than 3 points.
  enum class SmallClassOption : int {
    continue_plotting = 1,  // with the classes before it
    redefine = 2,
  };
  Cloud gather(const CloudSource& source, AgeClassTable& table, PlotStyle& style, int c);
  bool span_fits();
  void major_error_size();
  void major_error_span(std::int64_t span);
  SmallClassOption small_class(const AgeClassTable& table, int c);
  void bandwidths(AgeClassTable& table);
  void fit(AgeClassTable& table, PlotStyle& style, int c);
  void report(const AgeClassTable& table, const PlotStyle& style);
  void axes(int ivar, PlotStyle& style, std::string& x_label, std::string& y_label);

  Records& io_;
  Release release_;
  AgeClassPlanes& rdata_;
  CloudFitter& fitter_;
  // The smallest and largest calendar year placed in this build (none yet
  // while placed_ is false).
  bool placed_ = false;
  int first_year_ = 0;
  int last_year_ = 0;
  // What seq4pg hands back.
  int ns_ = 0;
  ZeroBlock<std::int32_t> cnt_;
  float stats_[kSplineStats] = {};
};

// The class label of a bandwidth: the nearest integer (halves away from zero)
// in four columns, then the kind of cutoff ("%n", "fixed" or "minimum-gcv"
// years cutoff), 256 characters.
enum class Cutoff { percent, fixed, gcv };
std::string bandwidth_label(float bw, Cutoff kind);

// The axes of a class plot from the extremes gathered in `style`: x out to
// whole decades (a maximum already on a decade gets the next one), y rounded
// (halves away from zero) with half a unit of room at the top, and the X and
// Y tick spacings chosen by the spans.
void round_cloud_axes(PlotStyle& style);

}  // namespace gralvo
