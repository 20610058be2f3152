/*
 * Runs one visit of the dot-cloud display: the class dialogs, the cloud build, then a cycle of
 * drawings and menu answers. run nests three loops: a new class definition, a rebuild of the
 * clouds from that definition, and the draw-menu cycle, which menu steers through the After
 * values. The class table, the plot style and the axis labels are members that dialogs_, build_,
 * the drawing methods and the menu options all read and change. rdata_'s fit and curve vectors are
 * scratch space that every drawing refills from the class planes. normalized_ and curves_viewed_
 * keep normalising and the single-class view apart until a reset.
 */
#include "displays/dot_cloud_display.hpp"

#include <plplot.h>

#include <algorithm>
#include <span>

#include "datafiles/age_class_save.hpp"
#include "displays/normalisation.hpp"
#include "displays/plot_limits.hpp"
#include "records/console_dialogue.hpp"
#include "records/internal_record.hpp"

namespace gralvo {

namespace {

// Points 1..n of a point vector, n held within the vector.
std::span<const float> first_points(const PointVector& v, int n) {
  // n is clamped to 0..kMaxPoints, so a negative or oversized count cannot give a span beyond the
  // vector; for example, n = -1 gives an empty span.
  return {v.data(), static_cast<std::size_t>(std::clamp(n, 0, kMaxPoints))};
}

}  // namespace

// build_ writes into the same planes and fitter output that the drawing methods read, and dialogs_
// fills the table_ both of them use.
DotCloudDisplay::DotCloudDisplay(Records& io, Release release, ScreenDevice& screen, AgeClassPlanes& rdata,
                                 CloudFitter& fitter, RandomStream& random)
    : io_(io),
      release_(release),
      screen_(screen),
      rdata_(rdata),
      dialogs_(io, release, random),
      build_(io, release, rdata, fitter),
      plotdev_(kScreenDevice) {}

// Hands the option, style_, plotmode_ and the class count and start and stop ages to plotstyle.
// Every appearance option and each reset goes through here.
void DotCloudDisplay::restyle(PlotOption option) {
  plotstyle(io_, release_, option, style_, plotmode_, table_.nclass, table_.start.data(), table_.stop.data());
}

// Resets the view angles, device and 3-D switch at each visit. The first class definition runs
// with visit_start true; later ones, after the build asks for redefinition, run with false. A
// redefine result from the build leaves the inner loop for a new definition, and only the menu's
// leave answer ends the visit.
void DotCloudDisplay::run(const SeriesStore& store, const LoadState& state) {
  altitude_ = 80.0f;
  azimuth_ = 125.0f;
  plotdev_ = std::string(kScreenDevice);
  view3d_ = false;
  plotmode_ = state.menu_option;

  const ClassDialogInputs inputs{state.agemin, state.agemax, state.max_age_depth3};
  const CloudSource source{store, state.series_count, state.ivar};
  bool visit_start = true;
  for (;;) {  // class definition
    dialogs_.run(table_, inputs, visit_start);
    visit_start = false;
    normalized_ = false;
    restyle(PlotOption::reset);
    for (;;) {  // cloud build
      if (build_.run(source, table_, style_, x_label_, y_label_) == CloudBuild::Result::redefine) break;
      // The build's extremes may be flat, so the ranges are widened and the spacings checked
      // before the first drawing.
      frame_flat_data();
      After next = After::draw;
      // draw runs only when the last answer asked for it. After::menu shows the menu again without
      // drawing, and rebuild, given by reset, repeats the build with the same classes.
      while (next != After::rebuild) {
        if (next == After::draw) draw(state);
        next = menu(state.ivar);
        if (next == After::leave) return;
      }
    }
  }
}

// --- drawing ---------------------------------------------------------------

void DotCloudDisplay::draw(const LoadState& state) {
  // The earlier release draws without this pause.
  if (!is_gralvo24(release_)) io_.pause("     >>> Hit Return to Display Plot <<<");
  const std::string title = plot_text(state.raw_file_name);
  // The top panel always holds clouds and curves. The bottom one holds a legend, or the 3-D view
  // when it is on and more than one class exists; with the 3-D view on and a single class it stays
  // empty.
  draw_two_panels(io_, release_, screen_, plotdev_, style_, [&] {
    pladv(0);
    clouds_and_curves(title);
    pladv(0);
    if (!view3d_) {
      // Up to 15 classes get one full line each; more get the four-column legend.
      if (table_.nclass <= 15) {
        legend();
      } else {
        wide_legend();
      }
    } else if (table_.nclass > 1) {
      view_3d();
    }
  });
}

// Draws class by class. The class's cloud and curve are copied from the class planes into rdata_'s
// shared fit and curve vectors, then drawn as symbols and a line in the class's colours and line
// style. curve_y_bw is overwritten here, so whatever the fitter left there is replaced.
void DotCloudDisplay::clouds_and_curves(const std::string& title) {
  frame_top_panel(style_, "abcintsn", "abcints", plot_text(x_label_).c_str(), plot_text(y_label_).c_str(),
                  title.c_str());
  for (int c = 1; c <= table_.nclass; ++c) {
    const int ndots = table_.ndots[c - 1];
    const int ncomp = table_.ncomp[c - 1];
    for (int k = 1; k <= ndots; ++k) {
      rdata_.fit_x(k) = rdata_.cloud_year(c, k);
      rdata_.fit_y(k) = rdata_.cloud_value(c, k);
    }
    for (int j = 1; j <= ncomp; ++j) {
      rdata_.curve_x(j) = rdata_.curve_year(c, j);
      rdata_.curve_y_bw(j) = rdata_.curve_value(c, j);
    }
    plcol0(style_.symbol_colour[c - 1]);
    // first_points clamps the counts, so a count above kMaxPoints draws only the first kMaxPoints
    // points.
    polyline_.points(first_points(rdata_.fit_x, ndots), first_points(rdata_.fit_y, ndots),
                     style_.symbol_code[c - 1]);
    pllsty(style_.line_style[c - 1]);
    plcol0(style_.line_colour[c - 1]);
    polyline_.line(first_points(rdata_.curve_x, ncomp), first_points(rdata_.curve_y_bw, ncomp));
  }
}

// Writes one line per class on the left edge, at 0.07 times the class number along it, so class 3
// sits at 0.21. Each line gives the class's ages and its spline label in the class's line colour.
void DotCloudDisplay::legend() {
  static const Layout kEntry("('age class:',i4,'-',i4,3x,'Spline> ',a30)");
  plvpor(0.1, 0.9, 0.1, 0.9);
  plwind(1.0, 100.0, -1.5, 15.0);
  plfont(1);
  for (int c = table_.nclass; c >= 1; --c) {
    const std::string text =
        format_record(kEntry, {table_.start[c - 1], table_.stop[c - 1], table_.label[c - 1]});
    plcol0(style_.line_colour[c - 1]);
    plmtex("lv", -3.0, static_cast<float>(c) * 0.07f, 0.0, plot_text(text).c_str());
  }
}

// Lays the classes out four to a row: row r holds classes 4r - 3 to 4r, and a partly filled last
// row stops at nclass. With 18 classes there are (18 + 3) / 4 = 5 rows, the last holding classes
// 17 and 18. Only the ages are shown, without the spline label.
void DotCloudDisplay::wide_legend() {
  static const Layout kFirst("('age:',i4,'-',i4,)");
  static const Layout kEntry("('age:',i4,'-',i4)");
  struct Column {
    const char* side;
    double displacement;
  };
  // Each column is a side of the viewport and a displacement from it: two columns on the left edge
  // and two on the right.
  static constexpr Column kColumns[4] = {{"lv", 2.0}, {"lv", -14.0}, {"rv", -27.0}, {"rv", -11.0}};
  plvpor(0.1, 0.9, 0.1, 0.9);
  plwind(1.0, 100.0, -1.5, 15.0);
  plfont(1);
  const int rows = (table_.nclass + 3) / 4;
  for (int r = 1; r <= rows; ++r) {
    const float position = static_cast<float>(r) * 0.07f;
    for (int column = 0; column < 4; ++column) {
      const int k = 4 * r - 3 + column;
      if (k > table_.nclass) break;
      const std::string text =
          format_record(column == 0 ? kFirst : kEntry, {table_.start[k - 1], table_.stop[k - 1]});
      plcol0(style_.line_colour[k - 1]);
      plmtex(kColumns[column].side, kColumns[column].displacement, position, 0.0, plot_text(text).c_str());
    }
  }
}

// Draws each class's curve as a 3-D line at y equal to the class number, inside the box set by
// style_'s x and z ranges and the view angles. The earlier release runs y from 1 to nclass. The
// later one runs it from 0 to nclass + 1, leaving one class of room at each end.
void DotCloudDisplay::view_3d() {
  static const Layout kEmpty("()");
  const bool earlier = is_gralvo24(release_);
  const int nclass = table_.nclass;
  plvpor(0.1, 0.9, 0.1, 1.0);
  plwind(-0.9, 0.9, -0.7, 1.2);
  // x the calendar year, y the class number, z the curve value.
  const double y_low = earlier ? 1.0 : 0.0;
  const double y_high = earlier ? nclass : nclass + 1;
  plw3d(0.8, 0.9, 1.9, style_.x_min, style_.x_max, y_low, y_high, style_.z_min, style_.z_max, altitude_,
        azimuth_);
  plcol0(style_.frame_colour);
  plbox3("bnstu", "YEAR", 0.0, 0, "bntu", "AGE CLASS", 0.0, 0, "bcdmnstuv", "MM(z)", style_.z_major,
         style_.z_minor);
  plcol0(style_.text_colour);
  for (int c = 1; c <= nclass; ++c) {
    // ncomp is clamped to 0..kMaxPoints before the copies, so the loops and the 3-D buffers never
    // pass the end of the point vectors.
    const int ncomp = std::clamp(table_.ncomp[c - 1], 0, kMaxPoints);
    for (int j = 1; j <= ncomp; ++j) {
      rdata_.fit_x(j) = rdata_.curve_year(c, j);
      rdata_.fit_y(j) = static_cast<float>(c);
      rdata_.work_z(j) = rdata_.curve_value(c, j);
    }
    pllsty(style_.line_style[c - 1]);
    plcol0(style_.line_colour[c - 1]);
    // The later release writes an empty console line for each class.
    if (!earlier) io_.write(kConsole, kEmpty, {});
    // PLplot takes doubles, so the floats are widened into member buffers that are reused across
    // drawings.
    x3_.assign(rdata_.fit_x.data(), rdata_.fit_x.data() + ncomp);
    y3_.assign(rdata_.fit_y.data(), rdata_.fit_y.data() + ncomp);
    z3_.assign(rdata_.work_z.data(), rdata_.work_z.data() + ncomp);
    plline3(ncomp, x3_.data(), y3_.data(), z3_.data());
  }
}

// --- menu ------------------------------------------------------------------

DotCloudDisplay::After DotCloudDisplay::menu(int ivar) {
  // The menu: the appearance options both age-class displays list, then the
  // rest of them to the heading of the plot options; the line of the 3-D
  // switch (shown for more than one class); the other plot options.
  static const Layout kAppearanceMenuRest[] = {
      Layout("(13x,' MAJOR ticks X       [8]   Max. Z         [18]')"),
      Layout("(13x,' MINOR ticks X       [9]   Min. Z         [19]')"),
      Layout("(13x,' <for 3d plot only>        ALTITUDE       [20]')"),
      Layout("(13x,' <for 3d plot only>        AZIMUTH        [21]')"),
      Layout("(13x,'             -PLOT OPTIONS MENU- ')"),
  };
  static const Layout kView3d("(13x,' VIEW 3D plot        [33]  save PLOT(b/w) [77]')");
  static const Layout kTurn3dOff("(13x,' turn 3D OFF         [33]  save PLOT(b/w) [77]')");
  static const Layout kPlotOptions[] = {
      Layout("(13x,' NORMALIZE           [44]  save PLOT(rgb) [88] ')"),
      Layout("(13x,' VIEW curve fit      [55]  RESET options  [99]')"),
      Layout("(13x,' SAVE data           [66]  RETURN TO MAIN')"),
      Layout("(13x,'                                     MENU [-1]  ')"),
      Layout("(13x,'____________________________________________')"),
      Layout("(/13x,' enter option number : ',$)"),
  };
  static const Layout kAltitude("(/13x,' change altitude from ',f6.2,' to : ',$)");
  static const Layout kAzimuth("(/13x,' change azimuth from ',f6.2,' to : ',$)");
  static const Layout kOption("(i2)");

  const bool earlier = is_gralvo24(release_);
  // Each menu pass puts the device back to the screen, so a save-plot choice affects only the one
  // drawing it asks for.
  plotdev_ = std::string(kScreenDevice);
  write_lines(io_, appearance_menu_head());
  write_lines(io_, kAppearanceMenuRest);
  // The 3-D line is shown only for more than one class, and it names the switch's current state.
  if (table_.nclass > 1) io_.write(kConsole, view3d_ ? kTurn3dOff : kView3d, {});
  write_lines(io_, kPlotOptions);

  int code = 0;
  // A failed read shows the unknown-option notice, then the menu again without drawing.
  if (io_.read(kConsole, kOption, {In(code)}, Branch::error) != ReadStatus::ok) {
    unknown_option(io_, ReturnPrompt::indented, !earlier);
    return After::menu;
  }
  // Any negative number leaves the display, not just -1.
  if (code < 0) return After::leave;
  const auto option = static_cast<PlotOption>(code);
  // Appearance options change style_ through plotstyle and return to the menu without drawing.
  if (is_appearance(option)) {
    restyle(option);
    return After::menu;
  }
  switch (option) {
    case PlotOption::replot:
      return After::draw;
    case PlotOption::altitude:
      // Only the altitude is range-checked; an azimuth is taken as read.
      return change_angle(altitude_, kAltitude, true);
    case PlotOption::azimuth:
      return change_angle(azimuth_, kAzimuth, false);
    case PlotOption::view_3d:
      view3d_ = !view3d_;
      return After::draw;
    case PlotOption::normalize:
      return normalise();
    case PlotOption::view_curve_fit:
      return view_class(ivar);
    case PlotOption::save_data:
      // Writes the class data, flagged as normalised or not.
      gralvowrt2(io_, release_, rdata_, table_, normalized_);
      return After::menu;
    case PlotOption::save_plot_bw:
    case PlotOption::save_plot_colour:
      // Switches the device for the next drawing only; draw_two_panels and the next menu pass both
      // put it back to the screen.
      plotdev_ = std::string(option == PlotOption::save_plot_bw ? kMonochromePostScript : kColourPostScript);
      return After::draw;
    // Clears both modes, the angles and the style, then rebuilds the clouds from the same class
    // table. The rebuild rewrites the cloud and curve planes.
    case PlotOption::reset:
      normalized_ = false;
      curves_viewed_ = false;
      azimuth_ = 125.0f;
      altitude_ = 80.0f;
      restyle(PlotOption::reset);
      return After::rebuild;
    default:
      unknown_option(io_, ReturnPrompt::indented, !earlier);
      return After::menu;
  }
}

// The 3-D view's x and z ranges come from the data and need some width:
// classes whose curves all hold one and the same value give a z range of
// none, which is widened by one unit on each side. Over the final ranges a
// spacing PLplot would refuse (values far beyond the tables' spans) is left
// to PLplot; every other one stays.
void DotCloudDisplay::frame_flat_data() {
  widen_flat_range(style_.x_min, style_.x_max);
  widen_flat_range(style_.z_min, style_.z_max);
  style_.x_major = drawable_spacing(style_.x_major, style_.x_min, style_.x_max);
  style_.y_major = drawable_spacing(style_.y_major, style_.y_min, style_.y_max);
  style_.z_major = drawable_spacing(style_.z_major, style_.z_min, style_.z_max);
}

// Shows the current angle and reads a new one into a copy that starts from the old value. It
// repeats only while an altitude is refused.
DotCloudDisplay::After DotCloudDisplay::change_angle(float& angle, const Layout& prompt, bool altitude) {
  static const Layout kAngle("(f6.2)");
  static const Layout kAltitudeRange("(/13x,'The altitude must be between 0 and 90 degrees.')");
  for (;;) {
    io_.write(kConsole, prompt, {angle});
    float answer = angle;
    io_.read(kConsole, kAngle, {In(answer)});
    if (!altitude || altitude_accepted(answer)) {
      angle = answer;
      break;
    }
    io_.write(kConsole, kAltitudeRange, {});
  }
  // The earlier release shows the new angle only at the next drawing.
  return is_gralvo24(release_) ? After::menu : After::draw;
}

// Shows the lines and waits for Return, with the pause text of the release in use.
void DotCloudDisplay::notice(std::span<const Layout> lines) {
  write_lines(io_, lines);
  if (is_gralvo24(release_)) {
    io_.pause("            Hit RETURN to continue");
  } else {
    hit_return(io_, ReturnPrompt::indented);
  }
}

// Refused after the curve view. gralvoplt3's status decides only the message and the label: the
// ranges are made symmetric and the ticks checked even when it declines.
DotCloudDisplay::After DotCloudDisplay::normalise() {
  static const Layout kResetAfterViewing[] = {
      Layout("(/13x,'To see the Normalized Splines and Clouds')"),
      Layout("(13x,'AFTER viewing the spline fits you must select')"),
      Layout("(13x,'RESET OPTIONS to rebuild the original age clouds.')"),
  };
  static const Layout kNoCommonPeriod[] = {
      Layout("(/13x,'There is no common period amongst the age-classes')"),
      Layout("(/13x,'that can be used to normalize the clouds.')"),
  };
  static const Layout kNoCommonPeriod24("(/13x,'there is no common period amongst the clouds')");

  if (curves_viewed_) {
    notice(kResetAfterViewing);
    return After::menu;
  }
  const int status = gralvoplt3(io_, release_, rdata_, table_);
  // Anomalies centre on zero: the ranges become symmetric about it.
  style_.z_max = style_.y_max;
  style_.z_min = -style_.y_max;
  style_.y_min = -style_.y_max;
  // A spacing typed for the former ranges can be far too fine for these, or
  // give them too many ticks with the minor counts typed: PLplot then chooses
  // the spacing itself (and any count up to 9999 fits its choice).
  frame_flat_data();
  // A major spacing of 0 hands the choice to PLplot.
  if (!tick_count_accepted(style_.y_major, style_.y_minor, style_.y_min, style_.y_max)) style_.y_major = 0.0f;
  if (!tick_count_accepted(style_.z_major, style_.z_minor, style_.z_min, style_.z_max)) style_.z_major = 0.0f;
  // A declined normalisation leaves the y label and normalized_ as they were and returns to the
  // menu without drawing.
  if (status == kDeclined) {
    if (is_gralvo24(release_)) {
      io_.write(kConsole, kNoCommonPeriod24, {});
    } else {
      write_lines(io_, kNoCommonPeriod);
    }
    return After::menu;
  }
  y_label_ = "(Normalized Values)";
  normalized_ = true;
  return After::draw;
}

// Refused after normalising. Otherwise the single-class view runs with the current table and
// style, and curves_viewed_ then blocks normalising until a reset.
DotCloudDisplay::After DotCloudDisplay::view_class(int ivar) {
  static const Layout kResetAfterNormalising[] = {
      Layout("(/13x,'To see the spline fits for the age clouds')"),
      Layout("(13x,'AFTER normalizing you must select RESET OPTIONS')"),
      Layout("(13x,'to rebuild the original age clouds.')"),
  };
  if (normalized_) {
    notice(kResetAfterNormalising);
    return After::menu;
  }
  curves_viewed_ = true;
  single_.run(io_, release_, screen_, rdata_, table_, style_, ivar);
  return After::menu;
}

}  // namespace gralvo
