/*
 * Draws every loaded series on a two-panel page, with the values above and the sample depth below,
 * and then serves the PLOT Options Menu for that page. run sets the variable, the plot mode and
 * the top of the value axis from the load state, resets the style, autoscales and draws once. Each
 * menu answer then restyles, rescales or redraws. The free functions turn data extents into axis
 * windows and tick pairs, which rescale copies into style_, and draw reuses the caller's two work
 * arrays for every polyline it hands to polyline_.
 */
#include "displays/aligned_series_display.hpp"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "datafiles/series_save.hpp"
#include "displays/plot_limits.hpp"
#include "records/console_dialogue.hpp"

namespace gralvo {

// For a ymax of 0.0 this gives round(0.5), which is 1, so the value axis tops out at 1 or more for
// any non-negative ymax.
float rounded_maximum(float ymax) { return std::round(ymax + 0.5f); }

// The thresholds are inclusive: a span of exactly 200 still takes a major tick every 20 with 10
// minor intervals, while a span of 201 moves to 50 and 5.
TickPair x_tick_pair(float x_span) {
  if (x_span <= 200.0f) return {20.0f, 10};
  if (x_span <= 500.0f) return {50.0f, 5};
  if (x_span <= 1000.0f) return {100.0f, 10};
  return {250.0f, 5};
}

// This takes the rounded maximum, so a ymax of 0.9 gives 1 and the 0.5 spacing, while a ymax of
// 1.0 gives 2 and the 1.0 spacing.
TickPair y_tick_pair(float rounded_max) {
  if (rounded_max <= 1.0f) return {0.5f, 5};
  if (rounded_max <= 5.0f) return {1.0f, 10};
  if (rounded_max <= 10.0f) return {1.0f, 5};
  return {4.0f, 4};
}

// Every threshold is inclusive; beyond 15000 the major spacing stays 5000 and only the minor count
// drops to 2.
TickPair depth_tick_pair(float depth_max) {
  if (depth_max <= 20.0f) return {2.0f, 2};
  if (depth_max <= 100.0f) return {20.0f, 10};
  if (depth_max <= 500.0f) return {100.0f, 4};
  if (depth_max <= 1000.0f) return {200.0f, 4};
  if (depth_max <= 5000.0f) return {1000.0f, 4};
  if (depth_max <= 10000.0f) return {2000.0f, 2};
  if (depth_max <= 15000.0f) return {5000.0f, 4};
  return {5000.0f, 2};
}

// Calendar example: years 1853 to 1987 give x_min 1853+3-10 = 1846, x_max 1987-7+10 = 1990 and
// span 145, so majors of 20 with 10 minors. A last year already on a decade, such as 1990, still
// moves up to 2000.
AlignedScale autoscale(int plotmode, int ivar, int agemax, int iyrfirst, int iyrlast, float ymin,
                       float rounded_max) {
  AlignedScale s;
  // The remainder takes the sign of the dividend, as C++ % does. The lower
  // end of the calendar axis adds the remainder back, so it is not a decade.
  if (plotmode == kByCalendarYear) {
    // With a negative first year the remainder is negative, so -45 gives -45-5-10 = -60.
    s.x_min = static_cast<float>(iyrfirst + iyrfirst % 10 - 10);
    s.x_max = static_cast<float>(iyrlast - iyrlast % 10 + 10);
    s.x_span = s.x_max - s.x_min + 1.0f;
  } else {
    s.x_min = 0.0f;
    // By cambial age the axis starts at 0, and x_span equals x_max without the +1 of the calendar
    // case; an agemax of 87 gives 90.
    s.x_max = static_cast<float>(agemax - agemax % 10 + 10);
    s.x_span = s.x_max;
  }
  // Only RCS indices start the value axis just below the smallest value; every other variable
  // starts it at 0.
  s.y_min = ivar == kRcsIndices ? ymin - 0.1f : 0.0f;
  s.y_max = rounded_max;
  s.x_ticks = x_tick_pair(s.x_span);
  s.y_ticks = y_tick_pair(rounded_max);
  // Values far above the table's spans (RCS indices of 1e5 and more) would
  // give PLplot a spacing it refuses: it chooses the spacing there.
  s.x_ticks.major = drawable_spacing(s.x_ticks.major, s.x_min, s.x_max);
  s.y_ticks.major = drawable_spacing(s.y_ticks.major, s.y_min, s.y_max);
  return s;
}

// The output device starts as the screen, and run sets it back to the screen on every entry.
AlignedSeriesDisplay::AlignedSeriesDisplay(Records& io, Release release, ScreenDevice& screen)
    : io_(io), release_(release), screen_(screen), plotdev_(kScreenDevice) {}

void AlignedSeriesDisplay::restyle(PlotOption option) { plotstyle(io_, release_, option, style_, plotmode_); }

// This reads rounded_max_, so run must set it first. The copy overwrites all eight axis fields of
// style_, replacing any limits or tick spacings chosen through the menu.
void AlignedSeriesDisplay::rescale(const LoadState& state) {
  const AlignedScale s =
      autoscale(plotmode_, ivar_, state.agemax, state.iyrfirst, state.iyrlast, state.ymin, rounded_max_);
  style_.x_min = s.x_min;
  style_.x_max = s.x_max;
  style_.y_min = s.y_min;
  style_.y_max = s.y_max;
  style_.x_major = s.x_ticks.major;
  style_.x_minor = s.x_ticks.minor;
  style_.y_major = s.y_ticks.major;
  style_.y_minor = s.y_ticks.minor;
}

namespace {

// Consecutive positions first, first+1, ... as x coordinates.
void fill_positions(float* x, int first, int n) {
  // For example, first 1850 and n 3 give 1850, 1851, 1852.
  for (int j = 0; j < n; ++j) x[j] = static_cast<float>(first + j);
}

// A count of points kept within the work arrays.
int within_work(int n) { return std::clamp(n, 0, kMaxRings); }

}  // namespace

void AlignedSeriesDisplay::draw(const SeriesStore& store, const LoadState& state, float* y_work, float* x_work) {
  const char* x_label = plotmode_ == kByCalendarYear ? "X-Dated Calendar Years" : "Cambial Growth Years";
  const char* y_label = ivar_ == kSplineValues ? "Spline Values(mm.)"
                        : ivar_ == kRcsIndices  ? "RCS Index Values(mm.)"
                                                : "Ring Widths(mm.)";
  const std::string title = plot_text(state.raw_file_name);

  draw_two_panels(io_, release_, screen_, plotdev_, style_, [&] {
    pladv(0);
    frame_top_panel(style_, "ABCINTSN", "ABCINTS", x_label, y_label, title.c_str());
    pllsty(style_.line_style[0]);
    plcol0(style_.line_colour[0]);

    // Series are numbered from 1 in the store, and each one gets its own polyline in the same line
    // style and colour.
    for (int k = 1; k <= state.series_count; ++k) {
      const SeriesRecord& r = store.record(k);
      // The clamp turns a last index before the first into an empty line, and cuts a series longer
      // than kMaxRings down to the work arrays.
      const int n = within_work(r.last_index - r.first_index + 1);
      // The x start is the record's first year or first age, chosen by save_mode_, which run sets
      // to match the plot mode.
      fill_positions(x_work, r.field(save_mode_), n);
      for (int j = 0; j < n; ++j) y_work[j] = store.value(k, r.first_index + j);
      polyline_.line({x_work, static_cast<std::size_t>(n)}, {y_work, static_cast<std::size_t>(n)});
    }

    if (ivar_ == kWidthsWithCurve) {
      const int n = within_work(state.agemax - state.agemin + 1);
      fill_positions(x_work, state.agemin, n);
      // rcs_curve is copied from its start, so its first element is drawn at agemin. The curve
      // takes colour slot 2, which option 5 changes.
      std::copy_n(state.rcs_curve.begin(), n, y_work);
      plcol0(style_.line_colour[2]);
      polyline_.line({x_work, static_cast<std::size_t>(n)}, {y_work, static_cast<std::size_t>(n)});
    }

    // Sample depth, indexed by the cambial age or the calendar year itself.
    const bool by_year = plotmode_ == kByCalendarYear;
    const int first = by_year ? state.iyrfirst : state.agemin;
    const int n = within_work((by_year ? state.iyrlast : state.agemax) - first + 1);
    const auto& depth = by_year ? state.depth_by_year : state.depth_by_age;
    // The depth axis tops out one above the largest depth of the chosen alignment.
    const float depth_max = static_cast<float>((by_year ? state.depthyear : state.depthage) + 1);
    // Never a spacing PLplot refuses, however deep the sample.
    TickPair depth_ticks = depth_tick_pair(depth_max);
    depth_ticks.major = drawable_spacing(depth_ticks.major, 0.0f, depth_max);
    int points = 0;
    for (int j = 0; j < n; ++j) {
      const int at = first + j;
      // Positions outside the depth array are skipped and the kept points are packed to the front,
      // so points can be fewer than n.
      if (at < 0 || at >= static_cast<int>(depth.size())) continue;
      x_work[points] = static_cast<float>(at);
      y_work[points] = static_cast<float>(depth[at]);
      ++points;
    }

    pladv(0);
    plvpor(0.1, 0.9, 0.4, 0.9);
    // The bottom panel takes the top panel's x window and ticks, so both panels line up. Its y
    // range always comes from depth_max and not from style_, so the menu's Y limits do not reach
    // it.
    plwind(style_.x_min, style_.x_max, 0.0, depth_max);
    pllsty(style_.line_style[0]);
    plcol0(style_.frame_colour);
    plbox("ABCINTSN", style_.x_major, style_.x_minor, "ABCINTS", depth_ticks.major, depth_ticks.minor);
    plcol0(style_.text_colour);
    pllab(x_label, "Number of Observations", "Sample Depth");
    plcol0(style_.line_colour[0]);
    polyline_.line({x_work, static_cast<std::size_t>(points)}, {y_work, static_cast<std::size_t>(points)});

    // The note goes in the bottom margin only for the two RCS variables.
    if (ivar_ == kRcsIndices || ivar_ == kWidthsWithCurve) plmtex("b", 6.5, 0.36, 0.0, "RCS Standardization");
  });
}

// The 24 release goes back to the menu at once; later releases wait for Return first.
void AlignedSeriesDisplay::not_available(int code) {
  static const Layout kNotAvailable("(/13x,'This Option [',i2,'] not available for this plot')");
  io_.write(kConsole, kNotAvailable, {code});
  if (!is_gralvo24(release_)) hit_return(io_, ReturnPrompt::plain);
}

// Loops until the colour read into slot 2 lies from 0 to 15. An out-of-range answer stays in that
// slot until a valid one replaces it.
void AlignedSeriesDisplay::rcs_fit_colour() {
  static const Layout kColourTable[] = {
      Layout("(/13x,'COLOR TABLE ______________________________________________')"),
      Layout("(13x,'Black(0) Red(1)  Yellow(2)  Green(3)  Aquamarine(4) Pink(5) ')"),
      Layout("(13x,'Wheat(6)  Grey(7)  Browm(8)  Blue(9)  BlueViolet(10)')"),
      Layout("(13x,'Cyan(11)  Turquoise(12)  Magenta(13)  Salmon(14)  White(15)')"),
      Layout("(13x,'___________________________________________________________',/)"),
  };
  static const Layout kPrompt("(13x,'Select new RCS LINE color: [0-15] : ',$)");
  static const Layout kRange("(/13x,'You must enter a value between 0 and 15',/)");
  static const Layout kColour("(i4)");
  write_lines(io_, kColourTable);
  for (;;) {
    io_.write(kConsole, kPrompt, {});
    io_.read(kConsole, kColour, {In(style_.line_colour[2])});
    if (style_.line_colour[2] >= 0 && style_.line_colour[2] <= 15) return;
    io_.write(kConsole, kRange, {});
  }
}

void AlignedSeriesDisplay::run(const SeriesStore& store, const LoadState& state, float* y_work, float* x_work) {
  // The PLOT Options Menu in three runs, around its two lines that differ
  // while the RCS curve is fitted: the colour of option 5 and the return.
  static const Layout kMenuHead[] = {
      Layout("(//13x,'************ PLOT Options Menu *************')"),
      Layout("(13x,' REPLOT             [0]   Major Ticks X  [8] ')"),
      Layout("(13x,' Background color   [1]   Minor Ticks X  [9]')"),
      Layout("(13x,' Frame color        [2]   Major Ticks Y  [10]')"),
      Layout("(13x,' Line color         [3]   Minor Ticks Y  [11]')"),
      Layout("(13x,' Text color         [4]   Max. X         [14]')"),
  };
  static const Layout kRcsFitColour("(13x,' RCS fit color      [5]   Min. X         [15]')");
  static const Layout kNoSymbolColour("(13x,' Symbol color     [n/a]   Min. X         [15]')");
  static const Layout kMenuMiddle[] = {
      Layout("(13x,' Line Style         [6]   Max. Y         [16]')"),
      Layout("(13x,' Symbol type      [n/a]   Min. Y         [17]')"),
      Layout("(13x,' (rescaling bottom plot Y axis is not allowed) ')"),
      Layout("(13x,' SAVE data         [66]   SAVE plot(b/w) [77]')"),
      Layout("(13x,' SAVE plot(color)  [88]   RESET options  [99]')"),
  };
  static const Layout kReturnToRcsMenu("(13x,'           RETURN to RCS MENU [-1]')");
  static const Layout kReturnToMainMenu("(13x,'           RETURN to MAIN MENU [-1]')");
  static const Layout kMenuFoot[] = {
      Layout("(13x,'_____________________________________________')"),
      Layout("(/13x,' Enter option number > ',$)"),
  };
  static const Layout kOption("(i2)");

  // Entry: defaults of the plot mode, the value axis top from the caller's
  // largest value, autoscale and the first drawing on the screen.
  ivar_ = state.ivar;
  // Any menu option other than kByCalendarYear aligns the series by cambial age.
  plotmode_ = state.menu_option == kByCalendarYear ? kByCalendarYear : kByCambialAge;
  save_mode_ = plotmode_ == kByCalendarYear ? SeriesRecord::kFirstYearField : SeriesRecord::kFirstAgeField;
  plotdev_ = std::string(kScreenDevice);
  restyle(PlotOption::reset);
  // This is set before rescale, which reads it, and every later rescale reuses the same value.
  rounded_max_ = rounded_maximum(state.ymax);
  rescale(state);
  draw(store, state, y_work, x_work);

  for (;;) {
    const bool rcs = ivar_ == kWidthsWithCurve;
    write_lines(io_, kMenuHead);
    io_.write(kConsole, rcs ? kRcsFitColour : kNoSymbolColour, {});
    write_lines(io_, kMenuMiddle);
    io_.write(kConsole, rcs ? kReturnToRcsMenu : kReturnToMainMenu, {});
    write_lines(io_, kMenuFoot);
    int code = 0;
    // A code that does not read as i2 counts as an unknown option, and the menu is shown again.
    if (io_.read(kConsole, kOption, {In(code)}, Branch::error) != ReadStatus::ok) {
      unknown_option(io_, ReturnPrompt::plain, !is_gralvo24(release_));
      continue;
    }
    // Any negative code leaves the menu, not only -1.
    if (code < 0) return;
    const auto option = static_cast<PlotOption>(code);
    switch (option) {
      case PlotOption::replot:
        draw(store, state, y_work, x_work);
        break;
      // The Z tick options are taken although the menu does not show them;
      // Max. Z and Min. Z are unknown options here.
      case PlotOption::background_colour: case PlotOption::frame_colour: case PlotOption::line_colour:
      case PlotOption::text_colour: case PlotOption::line_style:
      case PlotOption::x_major_ticks: case PlotOption::x_minor_ticks:
      case PlotOption::y_major_ticks: case PlotOption::y_minor_ticks:
      case PlotOption::z_major_ticks: case PlotOption::z_minor_ticks:
      case PlotOption::x_max: case PlotOption::x_min: case PlotOption::y_max: case PlotOption::y_min:
        // These cases call restyle only, with no rescale or draw here.
        restyle(option);
        break;
      case PlotOption::symbol_colour:  // the RCS fit colour while the curve is fitted
        if (rcs) {
          rcs_fit_colour();
        } else {
          not_available(code);
        }
        break;
      case PlotOption::symbol_type:
        not_available(code);
        break;
      case PlotOption::save_data:
        // save_mode_ passes the alignment of the current plot mode on to the writer.
        gralvowrt1(io_, release_, store, state, y_work, save_mode_);
        break;
      case PlotOption::save_plot_bw:
      case PlotOption::save_plot_colour:
        // Saving switches the device to PostScript and autoscales again before drawing, so limits
        // and ticks set through the menu are not carried into the saved plot.
        plotdev_ = std::string(option == PlotOption::save_plot_bw ? kMonochromePostScript : kColourPostScript);
        rescale(state);
        draw(store, state, y_work, x_work);
        break;
      case PlotOption::reset:
        // Reset restores the style defaults, then autoscales and draws on the current device.
        restyle(PlotOption::reset);
        rescale(state);
        draw(store, state, y_work, x_work);
        break;
      default:
        unknown_option(io_, ReturnPrompt::plain, !is_gralvo24(release_));
        break;
    }
  }
}

}  // namespace gralvo
