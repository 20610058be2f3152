/*
 * The single-class view of the dot-cloud display: the user picks one class from the class table,
 * its statistics are formatted and written to the report file, and its curve with a band one
 * standard error above and below, plus its dots, are copied into work planes of `rdata` and drawn
 * in a top panel, with the statistics text in a bottom panel. `run` resets the style, chooses a
 * class and draws, then loops over a menu where each option changes the style, the class or the
 * device and most redraw. The class line, values line and statistics header are member state
 * filled by `report_statistics` and `run` and read by `draw`, and `fill_class_view` must run for
 * class s before `draw` so the planes and limits match it. The view keeps its own dark-background
 * flag, swapped into the shared dot-cloud style only for `plotstyle` and for drawing.
 */
#include "displays/single_class_view.hpp"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "datafiles/age_class_save.hpp"
#include "displays/cloud_build.hpp"
#include "displays/plot_limits.hpp"
#include "model/modes.hpp"
#include "model/units.hpp"
#include "records/console_dialogue.hpp"
#include "records/internal_record.hpp"

namespace gralvo {

namespace {

// The first n values of v; n is clamped to 0..kMaxPoints, so a negative count gives an empty span.
std::span<const float> first(const PointVector& v, int n) {
  return {v.data(), static_cast<std::size_t>(std::clamp(n, 0, kMaxPoints))};
}

}  // namespace

// s counts from 1 and indexes `ncomp`, `ndots` and the planes of class s. The limits start from
// inverted sentinels so the first point sets both ends; with no points and no dots they stay at
// 9999/-9999 when the axes are rounded.
void fill_class_view(AgeClassPlanes& rdata, const AgeClassTable& table, int s, PlotStyle& style) {
  style.x_min = 9999.0f;
  style.y_min = 9999.0f;
  style.x_max = -9999.0f;
  style.y_max = -9999.0f;
  const auto widen_x = [&](float x) {
    style.x_max = std::max(style.x_max, x);
    style.x_min = std::min(style.x_min, x);
  };
  const int n_points = table.ncomp[static_cast<std::size_t>(s - 1)];
  for (int i = 1; i <= n_points; ++i) {
    const float year = rdata.curve_year(s, i);
    const float value = rdata.curve_value(s, i);
    // The band ends, not the curve value, widen the y range: value 2.0 with se 0.3 stores 2.3 in
    // `merged_y` and 1.7 in `merged_x` and widens y to cover 1.7..2.3.
    const float upper = value + rdata.curve_se(s, i);
    const float lower = value - rdata.curve_se(s, i);
    rdata.work_z(i) = year;
    rdata.curve_x(i) = value;
    rdata.merged_y(i) = upper;
    rdata.merged_x(i) = lower;
    style.y_max = std::max(style.y_max, upper);
    style.y_min = std::min(style.y_min, lower);
    widen_x(year);
  }
  const int n_dots = table.ndots[static_cast<std::size_t>(s - 1)];
  for (int i = 1; i <= n_dots; ++i) {
    const float year = rdata.cloud_year(s, i);
    const float value = rdata.cloud_value(s, i);
    rdata.fit_x(i) = year;
    rdata.fit_y(i) = value;
    style.y_max = std::max(style.y_max, value);
    style.y_min = std::min(style.y_min, value);
    widen_x(year);
  }

  // Whole decades around the years (a last year on a decade gets the next
  // one); the values rounded, with half a unit of room at the top; the tick
  // spacings by the spans, as for the dot-cloud plot, except one PLplot would
  // refuse for its axis (values far beyond the spans): PLplot chooses it.
  round_cloud_axes(style);
  style.x_major = drawable_spacing(style.x_major, style.x_min, style.x_max);
  style.y_major = drawable_spacing(style.y_major, style.y_min, style.y_max);
}

// The class table and the user's choice, until it names a class.
int SingleClassView::select_class(Records& io, Release release, const AgeClassPlanes& rdata,
                                  const AgeClassTable& table) {
  static const Layout kTitle("(/13x,'************** Select Age Class ****************')");
  static const Layout kColumns("(13x,'  #    start    stop   inc/length spline-bandwidth')");
  static const Layout kRow("(13x,i4,3x,i4,'  to ',i4,5x,i4,8x,i4)");
  static const Layout kStars("(13x,'*************************************************')");
  static const Layout kPrompt("(13x,'enter selection : ',$)");
  static const Layout kAnswer("(i2)");
  static const Layout kUnreadable("(/13x,'Invalid entry. Please make a new selection')");
  static const Layout kInvalidNumber("(/13x,'ERROR you have entered an invalid number.')");
  static const Layout kClassRange("(13x,'Please enter a value between 1 - ',i3)");
  // Outside gralvo24 a refused answer waits for Return before the table is listed again.
  const bool wait = !is_gralvo24(release);
  for (;;) {
    write_lines(io, {&kTitle, &kColumns});
    for (int i = 1; i <= table.nclass; ++i) {
      const int start = table.start[static_cast<std::size_t>(i - 1)];
      const int stop = table.stop[static_cast<std::size_t>(i - 1)];
      io.write(kConsole, kRow, {i, start, stop, stop - start + 1, nint_item(rdata.class_bw(i))});
    }
    write_lines(io, {&kStars, &kPrompt});
    int selection = 0;
    // An answer the i2 layout cannot read comes back with a status other than ok rather than
    // ending the run.
    if (io.read(kConsole, kAnswer, {In(selection)}, Branch::error) != ReadStatus::ok) {
      io.write(kConsole, kUnreadable, {});
    } else if (selection < 1 || selection > table.nclass) {
      io.write(kConsole, kInvalidNumber, {});
      io.write(kConsole, kClassRange, {table.nclass});
    } else {
      return selection;
    }
    if (wait) hit_return(io, ReturnPrompt::indented);
  }
}

// The class line and the statistics line of class s, kept for the bottom
// panel, and the two with their header in the report file.
void SingleClassView::report_statistics(Records& io, const AgeClassTable& table, int s) {
  static const Layout kClassLine("(1x,'Age Class ',i4,'  to ',i4,' INC= ',i4,' bw= ',i3)");
  static const Layout kValuesLine("(1x,2i8,2f8.3,1x,3f8.3,i8)");
  static const Layout kReport("(1x,3(a/))");
  const auto& b = table.splstats[static_cast<std::size_t>(s - 1)];
  const int start = table.start[static_cast<std::size_t>(s - 1)];
  const int stop = table.stop[static_cast<std::size_t>(s - 1)];
  // `splstats` entry 0 is rounded into the class line as the bandwidth and heads the values line
  // as well.
  class_line_ = format_record(kClassLine, {start, stop, stop - start + 1, nint_item(b[0])}, 256);
  values_line_ =
      format_record(kValuesLine, {nint_item(b[0]), nint_item(b[1]), b[2], b[3], b[4], b[5], b[6], nint_item(b[7])}, 256);
  io.write(kReportUnit, kReport, {class_line_, stats_header_, values_line_});
}

// An appearance option on the dot-cloud display's settings, with this view's
// own dark-background flag in place of the display's.
void SingleClassView::appearance(Records& io, Release release, PlotOption option, PlotStyle& style,
                                 const AgeClassTable& table) {
  // The dot-cloud display's own flag is put back afterwards, so a background change here stays
  // with this view alone.
  const int display_flag = style.darkbg;
  style.darkbg = darkbg_;
  plotstyle(io, release, option, style, kSingleClass, table.nclass, table.start.data(), table.stop.data());
  darkbg_ = style.darkbg;
  style.darkbg = display_flag;
}

void SingleClassView::draw(Records& io, Release release, ScreenDevice& screen, const AgeClassPlanes& rdata,
                           const AgeClassTable& table, const PlotStyle& style, int ivar, int s) {
  // A copy, so the view's flag never reaches the caller's style.
  PlotStyle view_style = style;
  view_style.darkbg = darkbg_;
  const char* y_label = ivar == kRawWidths ? "(RRW mm.)" : "(Spline mm.)";
  const int n_points = table.ncomp[static_cast<std::size_t>(s - 1)];
  const int n_dots = table.ndots[static_cast<std::size_t>(s - 1)];
  draw_two_panels(io, release, screen, plotdev_, view_style, [&] {
    const PlotStyle& v = view_style;
    pladv(0);
    frame_top_panel(v, "abcintsn", "abcints", "re-dated cambial growth years", y_label,
                    plot_text(class_line_).c_str());

    // Dots use the first class entry's symbol colour and code, the two band lines the second line
    // style and colour, and the curve the first; the curve is drawn last, so it lies over the
    // band.
    plcol0(v.symbol_colour[0]);
    polyline_.points(first(rdata.fit_x, n_dots), first(rdata.fit_y, n_dots), v.symbol_code[0]);
    pllsty(v.line_style[1]);
    plcol0(v.line_colour[1]);
    polyline_.line(first(rdata.work_z, n_points), first(rdata.merged_y, n_points));
    plcol0(v.line_colour[1]);
    polyline_.line(first(rdata.work_z, n_points), first(rdata.merged_x, n_points));
    pllsty(v.line_style[0]);
    plcol0(v.line_colour[0]);
    polyline_.line(first(rdata.work_z, n_points), first(rdata.curve_x, n_points));

    pladv(0);
    plvpor(0.1, 0.9, 0.1, 0.9);
    // A fixed window, so the text positions below do not depend on the class's data.
    plwind(1.0, 100.0, -1.5, 15.0);
    plcol0(v.text_colour);
    // A negative displacement places both lines inside the left edge of the viewport, the header
    // above the values.
    plmtex("lv", -3.0, 0.28, 0.0, plot_text(stats_header_).c_str());
    plmtex("lv", -3.0, 0.21, 0.0, plot_text(values_line_).c_str());
  });
}

void SingleClassView::run(Records& io, Release release, ScreenDevice& screen, AgeClassPlanes& rdata,
                          const AgeClassTable& table, PlotStyle& dot_cloud_style, int ivar) {
  static const Layout kFrom("(/1x,'from Gralvoplt4 *****')");
  static const Layout kStatsHeader("('       bw      df      gcv     msr     mse     EV      msw     nps')");
  // The menu after the appearance options both age-class displays list.
  static const Layout kMenuRest[] = {
      Layout("(13x,' MAJOR ticks X       [8]   ')"),
      Layout("(13x,' MINOR ticks X       [9]   ')"),
      Layout("(13x,'             -PLOT OPTIONS MENU- ')"),
      Layout("(13x,'                           save PLOT(b/w) [77]')"),
      Layout("(13x,' VIEW CURVE FIT      [55]  save PLOT(rgb) [88] ')"),
      Layout("(13x,' SAVE data           [66]  RESET options  [99]')"),
      Layout("(13x,' RETURN to Dot Cloud menu [-1]  ')"),
      Layout("(13x,'____________________________________________')"),
      Layout("(/13x,' enter option number : ',$)"),
  };
  static const Layout kAnswer("(i2)");

  // With no class there is nothing to list or select.
  if (table.nclass < 1) return;

  PlotStyle& style = dot_cloud_style;
  // `style` is the dot-cloud display's own settings: this reset and every change made in the menu
  // remain with it after `run` returns.
  appearance(io, release, PlotOption::reset, style, table);
  io.write(kReportUnit, kFrom, {});
  stats_header_ = format_record(kStatsHeader, {}, 256);
  // Every draw uses whatever device `plotdev_` holds; the two save-plot options set it to a
  // PostScript device.
  plotdev_ = std::string(kScreenDevice);

  int s = 0;
  const auto choose = [&] {
    s = select_class(io, release, rdata, table);
    report_statistics(io, table, s);
    fill_class_view(rdata, table, s, style);
  };
  choose();
  draw(io, release, screen, rdata, table, style, ivar, s);

  for (;;) {
    write_lines(io, appearance_menu_head());
    write_lines(io, kMenuRest);
    int code = 0;
    // An unreadable answer gets the unknown-option message and the menu again, without a redraw.
    if (io.read(kConsole, kAnswer, {In(code)}, Branch::error) != ReadStatus::ok) {
      unknown_option(io, ReturnPrompt::indented, !is_gralvo24(release));
      continue;
    }
    // Any negative code leaves the view, not only the -1 the menu shows.
    if (code < 0) return;
    const auto option = static_cast<PlotOption>(code);
    if (is_appearance(option)) {
      appearance(io, release, option, style, table);
      continue;
    }
    switch (option) {
      case PlotOption::replot:
        break;
      // Picks another class, writes its statistics and refills the planes and limits before the
      // redraw.
      case PlotOption::view_curve_fit:  // another class
        choose();
        break;
      case PlotOption::save_data:
        gralvowrt3(io, rdata, table);
        // Saving data needs no redraw, so the menu comes straight back.
        continue;
      case PlotOption::save_plot_bw:
        plotdev_ = std::string(kMonochromePostScript);
        break;
      case PlotOption::save_plot_colour:
        plotdev_ = std::string(kColourPostScript);
        break;
      case PlotOption::reset:
        appearance(io, release, PlotOption::reset, style, table);
        break;
      default:
        unknown_option(io, ReturnPrompt::indented, !is_gralvo24(release));
        continue;
    }
    draw(io, release, screen, rdata, table, style, ivar, s);
  }
}

}  // namespace gralvo
