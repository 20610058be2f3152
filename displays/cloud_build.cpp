/*
 * Turns the age-class table into plot data for the dot-cloud display. run drives the build in a
 * fixed order. gather copies each class's points from the series store into the class planes,
 * widening the PlotStyle extremes and the year range in placed_, first_year_ and last_year_.
 * span_fits and small_class stop the build or cut it short. bandwidths then sets each class's
 * bandwidth and label, fit passes each cloud to the fitter and copies its curve back, and report
 * and axes finish the extremes and ticks. The extremes and the year range are shared by every
 * class of one run, so run resets them first.
 */
#include "displays/cloud_build.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "model/bandwidth_rule.hpp"
#include "model/units.hpp"
#include "records/console_dialogue.hpp"
#include "records/internal_record.hpp"
#include "records/rounding.hpp"

namespace gralvo {

namespace {

// The remainder of v by 10 with the sign of v.
float remainder10(float v) { return std::fmod(v, 10.0f); }

}  // namespace

std::string bandwidth_label(float bw, Cutoff kind) {
  static const Layout kPercent("(i4,' %n years cutoff')");
  static const Layout kFixed("(i4,' fixed years cutoff')");
  static const Layout kGcv("(i4,' minimum-gcv years cutoff')");
  const Layout& layout = kind == Cutoff::percent ? kPercent : kind == Cutoff::fixed ? kFixed : kGcv;
  return format_record(layout, {nearest_int(bw)}, 256);
}

CloudBuild::CloudBuild(Records& io, Release release, AgeClassPlanes& rdata, CloudFitter& fitter)
    : io_(io), release_(release), rdata_(rdata), fitter_(fitter), cnt_(kMaxPoints) {}

// Collects class c's points from every series whose ages overlap the class's start..stop range and
// numbers them 1..count in the class planes. Class c is 1-based, so its entries sit at index c - 1
// of the table. count runs on across series and is checked before any write, so no plane index
// passes kMaxPoints; the class is refused as soon as one more point would.
CloudBuild::Cloud CloudBuild::gather(const CloudSource& source, AgeClassTable& table, PlotStyle& style, int c) {
  const int start = table.start[c - 1];
  const int stop = table.stop[c - 1];
  int count = 0;
  for (int i = 1; i <= source.series_count; ++i) {
    const SeriesRecord& r = source.store.record(i);
    // Only the ages the series holds place a point.
    const int first = std::max(start, r.first_age);
    // A series holding none of the class's ages gives first > last and places nothing.
    const int last = std::min(stop, r.last_age);
    for (int a = first; a <= last; ++a) {
      if (++count > kMaxPoints) return Cloud::too_large;
      // The series's first stored value sits at first_index and holds first_age, so age a lies a -
      // first_age further on.
      const float value = source.store.value(i, r.first_index + a - r.first_age);
      // The calendar year of age a. For example, a = 5, first_year = 1850 and pith_offset = 2 give
      // 5 + 1850 - 2 - 1 = 1852.
      const int year = a + r.first_year - r.pith_offset - 1;
      const float x = static_cast<float>(year);
      rdata_.cloud_year(c, count) = x;
      rdata_.cloud_value(c, count) = value;
      // maxdots is the largest count of any class so far; run starts it at -3000 so the first
      // class replaces it.
      table.maxdots = std::max(table.maxdots, count);
      // The year range covers every class gathered in this run, not only class c, and it is what
      // span_fits checks.
      if (!placed_) {
        placed_ = true;
        first_year_ = last_year_ = year;
      } else {
        first_year_ = std::min(first_year_, year);
        last_year_ = std::max(last_year_, year);
      }
      // style's extremes also run across classes, starting from run's ±3000 values.
      if (value > style.y_max) style.y_max = value;
      if (value < style.y_min) style.y_min = value;
      if (x > style.x_max) style.x_max = x;
      if (x < style.x_min) style.x_min = x;
    }
  }
  // Taken from style's x extremes, which hold every class gathered so far, so class c's span
  // covers classes 1..c. bandwidths reads it.
  rdata_.year_span(c) = style.x_max - style.x_min + 1.0f;
  // Stored even for a class that is too small, since small_class shows it in its class row.
  table.ndots[c - 1] = count;
  // Fewer than 3 points, including none, is too few for a fit.
  return count < 3 ? Cloud::too_small : Cloud::kept;
}

void CloudBuild::major_error_size() {
  static const Layout kCloudTooLarge[] = {
      Layout("(//13x,'******* MAJOR ERROR *******')"),
      Layout("(13x,'You have defined an age class that exceeds')"),
      Layout("(13x,'the maximum allowed cloud size. The solution')"),
      Layout("(13x,'to this is to perform your analysis with a ')"),
      Layout("(13x,'smaller age class definition. ')"),
  };
  write_lines(io_, kCloudTooLarge);
  hit_return(io_, ReturnPrompt::indented);
}

void CloudBuild::major_error_span(std::int64_t span) {
  static const Layout kSpanTooLong[] = {
      Layout("(/13x,'******* MAJOR ERROR *******')"),
      Layout("(13x,'You have defined an age class that spans too')"),
  };
  static const Layout kYearsSpanned("(13x,'many years: ',i7,' . The solution')");
  static const Layout kSmallerClass[] = {
      Layout("(13x,'to this is to perform your analysis with a ')"),
      Layout("(13x,'smaller age class definition so as not to')"),
      Layout("(13x,'include so many dots')"),
  };
  write_lines(io_, kSpanTooLong);
  // The span is 64-bit, so it is capped at INT_MAX to pass through the i7 field as an int.
  io_.write(kConsole, kYearsSpanned, {static_cast<int>(std::min<std::int64_t>(span, INT_MAX))});
  write_lines(io_, kSmallerClass);
  hit_return(io_, ReturnPrompt::indented);
}

// With no point placed there is no span to check. The span counts years inclusively in 64 bits, so
// the subtraction cannot overflow int. For 1700..1850 it is 151, which passes while it is at most
// kMaxPoints.
bool CloudBuild::span_fits() {
  if (!placed_) return true;
  const std::int64_t span = std::int64_t{last_year_} - first_year_ + 1;
  if (span <= kMaxPoints) return true;
  major_error_span(span);
  return false;
}

CloudBuild::SmallClassOption CloudBuild::small_class(const AgeClassTable& table, int c) {
  static const Layout kSmallClass[] = {
      Layout("(/13x,'******************* WARNING ********************')"),
      Layout("(13x,'You have defined an age class that is less then 3')"),
      Layout("(/13x,'Classnum StartAge  StopAge   Size')"),
  };
  static const Layout kClassRow("(15x,I3,7x,i3,5x,i3,7x,i3)");
  static const Layout kSmallClassMenu[] = {
      Layout("(/13x,'What to do?')"),
      Layout("(/13x,'Continue plotting all age classes')"),
      Layout("(13x,'with 3 or more data points        [1]')"),
      Layout("(13x,'Redefine Dot Cloud parameters     [2] : ',$)"),
  };
  static const Layout kWrong("(/13x,'You must enter a 1 or 2',/)");
  static const Layout kAnswer("(i2)");
  // Repeats the warning, the class row and the menu until 1 or 2 is read. A failed read or any
  // other number shows kWrong and starts over.
  for (;;) {
    write_lines(io_, kSmallClass);
    io_.write(kConsole, kClassRow, {c, table.start[c - 1], table.stop[c - 1], table.ndots[c - 1]});
    write_lines(io_, kSmallClassMenu);
    int answer = 0;
    if (io_.read(kConsole, kAnswer, {In(answer)}, Branch::error) == ReadStatus::ok) {
      // Any integer can be cast to the int-based enum; only the two listed values leave the loop.
      const auto option = static_cast<SmallClassOption>(answer);
      if (option == SmallClassOption::continue_plotting || option == SmallClassOption::redefine) return option;
    }
    io_.write(kConsole, kWrong, {});
  }
}

// For every class, asks class_cloud_bandwidth for a bandwidth from the class's jdt and year span
// and stores it in the planes. A negative jdt labels it as a percent cutoff and a positive one as
// fixed.
void CloudBuild::bandwidths(AgeClassTable& table) {
  static const Layout kBandwidthTooSmall[] = {
      Layout("(/13x,'The bandwidth must be > 2,')"),
      Layout("(13x,'It will be set = 2.')"),
  };
  static const Layout kContinue("(/13x,'Hit return to CONTINUE',/)");
  static const Layout kAnswer("(a1)");
  for (int i = 1; i <= table.nclass; ++i) {
    const int jdt = table.jdt[i - 1];
    const float bw = class_cloud_bandwidth(jdt, rdata_.year_span(i));
    rdata_.class_bw(i) = bw;
    if (jdt == 0) continue;  // minimum GCV; labelled after the fit
    // The label is made before the clamp below. A bandwidth of 1.4 is therefore labelled 1 while 2
    // is used for the fit.
    table.label[i - 1] = bandwidth_label(bw, jdt < 0 ? Cutoff::percent : Cutoff::fixed);
    if (bw < 2.0f) {
      write_lines(io_, kBandwidthTooSmall);
      // The earlier release shows the notice without waiting for an answer.
      if (!is_gralvo24(release_)) {
        io_.write(kConsole, kContinue, {});
        std::string answer;
        io_.read(kConsole, kAnswer, {In::text(answer, 1)});
      }
      // At 2 the bandwidth counts as given in fit, which treats 2 and above that way.
      rdata_.class_bw(i) = 2.0f;
    }
  }
}

// Copies class c's cloud into the fitter's work vectors 1..n and calls seq4pg. seq4pg may change
// bw, sets ncomp straight into the table through the reference, and fills the spline statistics.
// ns_, cnt_ and stats_ keep what it hands back.
void CloudBuild::fit(AgeClassTable& table, PlotStyle& style, int c) {
  const int n = table.ndots[c - 1];
  for (int k = 1; k <= n; ++k) {
    rdata_.fit_y(k) = rdata_.cloud_value(c, k);
    rdata_.fit_x(k) = rdata_.cloud_year(c, k);
  }
  float bw = rdata_.class_bw(c);
  // Below 2 the bandwidth counts as not given. The curve is then read from the GCV vectors and the
  // label is built from the bandwidth seq4pg hands back.
  const bool given = bw >= 2.0f;
  int& ncomp = table.ncomp[c - 1];
  fitter_.seq4pg(io_, release_, rdata_, kMaxPoints, n, kMergeTolerance, ns_, cnt_.data(), bw, ncomp, stats_);
  rdata_.class_bw(c) = bw;
  std::copy(stats_, stats_ + kSplineStats, table.splstats[c - 1].begin());
  if (!given) table.label[c - 1] = bandwidth_label(bw, Cutoff::gcv);
  // maxcomp, like maxdots, is the largest over the classes and starts at -3000 in run.
  table.maxcomp = std::max(table.maxcomp, ncomp);

  const PointVector& value = given ? rdata_.curve_y_bw : rdata_.curve_y_gcv;
  const PointVector& error = given ? rdata_.curve_se_bw : rdata_.curve_se_gcv;
  // Copies points 1..ncomp of the chosen curve into class c's planes and widens the z extremes,
  // which axes later merges into the y range.
  for (int j = 1; j <= ncomp; ++j) {
    const float z = value(j);
    rdata_.curve_year(c, j) = rdata_.curve_x(j);
    rdata_.curve_value(c, j) = z;
    rdata_.curve_se(c, j) = error(j);
    if (z < style.z_min) style.z_min = z;
    if (z > style.z_max) style.z_max = z;
  }
}

// Writes to the report unit the x, y and z extremes in high/low pairs, x as whole years, then the
// largest cloud count and the largest compressed count of any class.
void CloudBuild::report(const AgeClassTable& table, const PlotStyle& s) {
  static const Layout kExtremesHeading("(/1x,'Xhigh  Xlow   Yhigh  Ylow   Zhigh  Zlow')");
  static const Layout kExtremes("(1x,2(f5.0,2x),4f7.3)");
  static const Layout kMostCloudValues("(1x,'Max Number of age clase cloud values = ',i12)");
  static const Layout kMostCompressedValues("(1x,'Max Number of age clase compressed cloud values = ',i12)");
  io_.write(kReportUnit, kExtremesHeading, {});
  io_.write(kReportUnit, kExtremes, {s.x_max, s.x_min, s.y_max, s.y_min, s.z_max, s.z_min});
  io_.write(kReportUnit, kMostCloudValues, {table.maxdots});
  io_.write(kReportUnit, kMostCompressedValues, {table.maxcomp});
}

void round_cloud_axes(PlotStyle& s) {
  // remainder10 keeps the sign of its argument; traced for positive years, x_max 1987 becomes
  // 1990, 1990 becomes 2000, and x_min 1803 becomes 1800. For y, y_max 2.3 becomes 2.5 and y_min
  // 0.4 becomes 0.
  s.x_max = s.x_max + 10.0f - remainder10(s.x_max);
  s.x_min = s.x_min - remainder10(s.x_min);
  s.y_max = std::round(s.y_max) + 0.5f;
  s.y_min = std::round(s.y_min);

  // Tick spacing follows the rounded x span. For example, 1800..2000 spans 200, giving a major
  // tick every 20 years and 10 minor intervals.
  const float x_span = s.x_max - s.x_min;
  if (x_span <= 100.0f) {
    s.x_major = 10.0f, s.x_minor = 10;
  } else if (x_span <= 300.0f) {
    s.x_major = 20.0f, s.x_minor = 10;
  } else if (x_span <= 500.0f) {
    s.x_major = 50.0f, s.x_minor = 5;
  } else if (x_span <= 1000.0f) {
    s.x_major = 100.0f, s.x_minor = 10;
  } else {
    s.x_major = 250.0f, s.x_minor = 5;
  }
  // Likewise for y: 0..2.5 spans 2.5, giving a major tick of 1 and 10 minor intervals.
  const float y_span = s.y_max - s.y_min;
  if (y_span <= 1.0f) {
    s.y_major = 0.5f, s.y_minor = 5;
  } else if (y_span <= 4.0f) {
    s.y_major = 1.0f, s.y_minor = 10;
  } else if (y_span <= 10.0f) {
    s.y_major = 2.0f, s.y_minor = 10;
  } else {
    s.y_major = 2.0f, s.y_minor = 5;
  }
}

// Rounds the extremes and picks the ticks, sets the z ticks by release, names the axes by ivar,
// then widens the y range to the unrounded curve extremes.
void CloudBuild::axes(int ivar, PlotStyle& s, std::string& x_label, std::string& y_label) {
  round_cloud_axes(s);
  // PLplot chooses the z ticks; the earlier release reuses the y ticks.
  if (is_gralvo24(release_)) {
    s.z_major = s.y_major, s.z_minor = s.y_minor;
  } else {
    s.z_major = 0.0f, s.z_minor = 0;
  }
  x_label = "re-dated cambial growth years";
  y_label = ivar == kRawWidths ? "(RRW mm.)" : "(Spline mm.)";
  // The curves may reach beyond the clouds; the ticks stay as chosen.
  if (s.z_min < s.y_min) s.y_min = s.z_min;
  if (s.z_max > s.y_max) s.y_max = s.z_max;
}

CloudBuild::Result CloudBuild::run(const CloudSource& source, AgeClassTable& table, PlotStyle& style,
                                   std::string& x_label, std::string& y_label) {
  static const Layout kControl("(1x,'Dot Cloud Plotting Control _______________')");
  static const Layout kEmpty("()");

  // Start values that the first gathered value replaces, as long as it lies within ±3000.
  style.x_min = style.y_min = style.z_min = 3000.0f;
  style.x_max = style.y_max = style.z_max = -3000.0f;
  table.maxdots = table.maxcomp = -3000;
  // The year range restarts with every build, so a redefinition does not carry the former classes'
  // years.
  placed_ = false;

  for (int c = 1; c <= table.nclass; ++c) {
    const Cloud cloud = gather(source, table, style, c);
    if (cloud == Cloud::too_large) {
      major_error_size();
      return Result::redefine;
    }
    if (cloud == Cloud::too_small) {
      // Redefine ends the build. Continue still checks the span, which already includes the small
      // class's own points.
      if (small_class(table, c) == SmallClassOption::redefine) return Result::redefine;
      if (!span_fits()) return Result::redefine;
      // Classes c and later are dropped. With c = 1 no class is left, so bandwidths, fit and the
      // legends run over nothing.
      table.nclass = c - 1;  // keep the classes before this one
      break;
    }
    if (!span_fits()) return Result::redefine;
  }

  // Bandwidths need every kept class's year span, so they follow the whole gathering.
  bandwidths(table);
  for (int c = 1; c <= table.nclass; ++c) fit(table, style, c);
  report(table, style);
  axes(source.ivar, style, x_label, y_label);

  // The earlier release writes no control heading.
  if (!is_gralvo24(release_)) {
    io_.write(kConsole, kControl, {});
    io_.write(kConsole, kEmpty, {});
  }
  return Result::plotted;
}

}  // namespace gralvo
