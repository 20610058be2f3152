/*
 * The console dialogue that changes one plot appearance setting in a PlotStyle. plotstyle takes
 * the chosen menu option, writes the colour table for the colour options, then dispatches. Colours
 * and styles go to a single-entry, class-list or spline/error-bound dialogue according to
 * plotmode. Tick spacings, minor counts and axis ends go through change_setting, which asks again
 * while a refusal check built on plot_limits returns a warning. Those checks read the other fields
 * of the same PlotStyle when the answer arrives, so a new end is judged against the current
 * opposite end and tick settings.
 */
#include "displays/plot_style.hpp"
#include "records/console_dialogue.hpp"

#include <algorithm>
#include <functional>
#include <span>

#include "displays/plot_limits.hpp"

namespace gralvo {

namespace {

// The answers of the background question, as its colour table lists them.
enum class BackgroundOption : int {
  black = 0,
  white = 1,
  user_defined = 2,
};

// Written only before the background question; the frame, line, text and symbol colour questions
// get colour_list instead.
void background_colour_list(Records& io) {
  static const Layout kBackgroundTable[] = {
      Layout("(/13x,'COLOR TABLE (Background Only) ____________________________')"),
      Layout("(13x,'Black(0) White(1)  USER DEFINED (2)')"),
      Layout("(13x,'___________________________________________________________',/)"),
  };
  write_lines(io, kBackgroundTable);
}

// Written by plotstyle before each option from frame_colour to symbol_colour, including symbol
// type options it then leaves unasked for the aligned-series modes.
void colour_list(Records& io) {
  static const Layout kColourTable[] = {
      Layout("(/13x,'COLOR TABLE ______________________________________________')"),
      Layout("(13x,'White(0) Red(1)  Yellow(2)  Green(3)  Aquamarine(4) Pink(5) ')"),
      Layout("(13x,'Wheat(6)  Grey(7)  Browm(8)  Blue(9)  BlueViolet(10)')"),
      Layout("(13x,'Cyan(11)  Turquoise(12)  Magenta(13)  Salmon(14)  Black(15)')"),
      Layout("(13x,'___________________________________________________________',/)"),
  };
  write_lines(io, kColourTable);
}

// One function-local Layout shared by every change_setting question, built on first use.
const Layout& to_prompt() {
  static const Layout kTo("(13x,'to > ',$)");
  return kTo;
}

// The warning for an answer PLplot would refuse, or none for an answer it takes.
template <typename T>
using Refusal = std::function<const Layout*(T answer)>;

// The tick and range options: "Change ... from: <current>", then "to > " and the new value
// read by `read`. An answer `refused` names is not stored: its warning is
// written and the question comes again.
template <typename T, typename Read>
void change_setting(Records& io, const Layout& heading, T& field, Read read, const Refusal<T>& refused) {
  // Each pass shows the field's current value again; a refused answer is never stored, so a retry
  // shows the same value as the first asking.
  for (;;) {
    io.write(kConsole, heading, {field});
    io.write(kConsole, to_prompt(), {});
    const T answer = read();
    // A default-constructed Refusal accepts every answer; z_range gives one when no 3-D view is
    // framed.
    const Layout* warning = refused ? refused(answer) : nullptr;
    if (!warning) {
      field = answer;
      return;
    }
    io.write(kConsole, *warning, {});
  }
}

// Without `refused`, any value read is stored.
void change_real(Records& io, const Layout& heading, float& field, const Refusal<float>& refused = {}) {
  change_setting<float>(io, heading, field, [&io] { return read_list_real(io); }, refused);
}

// Minor tick counts: the X count is read list-directed, the Y and Z counts "(i4)".
void change_count(Records& io, const Layout& heading, int& field, bool list_directed,
                  const Refusal<int>& refused = {}) {
  // The reader lambda captures `list_directed` by value, so each retry reads in the same form.
  change_setting<int>(
      io, heading, field, [&io, list_directed] { return list_directed ? read_list_int(io) : read_i4(io); },
      refused);
}

// An axis with the major spacing `spacing` and `minor` minor intervals.
const Layout* count_refusal(float spacing, int minor, float end1, float end2) {
  static const Layout kTooMany("(/13x,'That gives this axis too many ticks to draw.')");
  // The count check assumes the spacing is one PLplot takes, so callers either pass a stored
  // spacing that already passed or check the spacing first, as tick_refusal does.
  return tick_count_accepted(spacing, minor, end1, end2) ? nullptr : &kTooMany;
}

// A major tick spacing for the axis from `end1` to `end2` with `minor` minor
// intervals.
const Layout* tick_refusal(float spacing, int minor, float end1, float end2) {
  static const Layout kTooSmall("(/13x,'The tick spacing is too small for this axis.')");
  // The spacing is checked before the count because tick_count_accepted needs a spacing PLplot
  // takes.
  if (!tick_spacing_accepted(spacing, end1, end2)) return &kTooSmall;
  return count_refusal(spacing, minor, end1, end2);
}

// New axis ends for an axis with the major tick spacing `spacing` and `minor`
// minor intervals. An axis that also frames the 3-D view of the dot clouds
// needs some width.
const Layout* range_refusal(float end1, float end2, float spacing, int minor, bool framing_3d) {
  static const Layout kNoWidth("(/13x,'The MAX and MIN values must differ.')");
  static const Layout kTooWide("(/13x,'This range is too wide for the tick spacing.')");
  // Only the 3-D box refuses equal ends; a 2-D axis of no width is widened by PLplot itself, so y
  // ends may be equal.
  if (framing_3d && end1 == end2) return &kNoWidth;
  // A new range can make a stored spacing too small. For example, spacing 1 on 0 to 1000000 gives
  // PLplot's own spacing 200000; 1 is under 1/10000 of it (20), so the range is refused.
  if (!tick_spacing_accepted(spacing, end1, end2)) return &kTooWide;
  return count_refusal(spacing, minor, end1, end2);
}

// Background answers are not checked by plot_limits; the RGB values are stored as read.
void change_background(Records& io, Release release, PlotStyle& s) {
  static const Layout kSelect("(/13x,'Select new BACKGROUND color [0/1/2] : ',$)");
  static const Layout kRed("(13x,'Enter RED value [0-255] > ',$)");
  static const Layout kGreen("(13x,'Enter GREEN value [0-255] > ',$)");
  static const Layout kBlue("(13x,'Enter BLUE value [0-255] > ',$)");
  const bool flagged = !is_gralvo24(release);  // the earlier release keeps no darkbg
  io.write(kConsole, kSelect, {});
  // Any integer is cast; a number other than 0, 1 or 2 matches no branch and leaves the colour and
  // darkbg as they were.
  const auto answer = static_cast<BackgroundOption>(read_list_int(io));
  if (answer == BackgroundOption::black) {
    s.bg_red = s.bg_green = s.bg_blue = 0;
    if (flagged) s.darkbg = 1;
  } else if (answer == BackgroundOption::white) {
    // On gralvo24 white is stored as 254 on each channel, otherwise 255.
    const int white = is_gralvo24(release) ? 254 : 255;
    s.bg_red = s.bg_green = s.bg_blue = white;
    if (flagged) s.darkbg = 0;
  } else if (answer == BackgroundOption::user_defined) {
    io.write(kConsole, kRed, {});
    s.bg_red = read_list_int(io);
    io.write(kConsole, kGreen, {});
    s.bg_green = read_list_int(io);
    io.write(kConsole, kBlue, {});
    s.bg_blue = read_list_int(io);
    if (flagged) s.darkbg = 0;
  }
}

// The class list's answers that name no class.
constexpr int kQuitAnswer = -1;
// Answer 0 stores the value in every class up to nclass, bounded by `highest`.
constexpr int kAllClassesAnswer = 0;

// Line and symbol colour, line style and symbol type of the dot-cloud
// display: the class list, repeated until the user quits.
void class_list_dialog(Records& io, PlotOption option, ClassEntries& entries, int nclass, const int* start,
                       const int* stop) {
  static const Layout kSelectToColour("(/13x,'Select age class to color:')");
  static const Layout kAllSameColour("(13x,'[enter  0  to color all classes the same]')");
  static const Layout kSelectToChange("(/13x,'Select age class to change:')");
  static const Layout kAllSameChange("(13x,'[enter  0  to change all classes the same]')");
  static const Layout kQuit("(13x,'[enter -1  to quit]',/)");
  static const Layout kQuitSymbol("(13x,'[enter -1  to quit]  <32 = no symbol, 18 = star>',/)");
  static const Layout kRow("(13x,'[',i3,'] ',i4,'-',i4,3x,'[',i3,'] ',i4,'-',i4)");
  static const Layout kClassLine("(/13x,'Enter the classnum to color: ',$)");
  static const Layout kClassSymbol("(/13x,'Enter the classnum to color : ',$)");
  static const Layout kClassChange("(/13x,'Enter the classnum to change : ',$)");
  static const Layout kLineColourValue("(13x,'Select new LINE color: [0-15] : ',$)");
  static const Layout kSymbolColourValue("(13x,'Select new SYMBOL color: [0-15] : ',$)");
  static const Layout kLineStyleValue("(13x,'Select new LINE style [1-8] : ',$)");
  static const Layout kSymbolStyleValue("(13x,'Select new SYMBOL style [0-126] <32 = no symbol> : ',$)");

  const bool line_colour = option == PlotOption::line_colour;
  const bool symbol_colour = option == PlotOption::symbol_colour;
  const bool colouring = line_colour || symbol_colour;
  const Layout& class_prompt = line_colour ? kClassLine : symbol_colour ? kClassSymbol : kClassChange;
  // Any option that is neither a colour nor line_style gets the symbol-style prompt, so
  // symbol_type lands here.
  const Layout& value_prompt = line_colour                         ? kLineColourValue
                               : symbol_colour                     ? kSymbolColourValue
                               : option == PlotOption::line_style ? kLineStyleValue
                                                                   : kSymbolStyleValue;
  // Class numbers beyond the classes the settings hold are asked again.
  const int highest = std::min(kMaxAgeClasses, static_cast<int>(entries.size()));

  for (;;) {
    write_lines(io, {colouring ? &kSelectToColour : &kSelectToChange, colouring ? &kAllSameColour : &kAllSameChange,
                     option == PlotOption::symbol_type ? &kQuitSymbol : &kQuit});
    // Classes are listed two to a row. For example, nclass 5 gives 3 rows and the last row prints
    // classes 5 and 6, so `start` and `stop` must hold 2*((nclass+1)/2) entries.
    for (int r = 1; r <= (nclass + 1) / 2; ++r) {
      const int a = 2 * r - 1, b = 2 * r;
      io.write(kConsole, kRow, {a, start[a - 1], stop[a - 1], b, start[b - 1], stop[b - 1]});
    }
    io.write(kConsole, class_prompt, {});
    const int cls = read_list_int(io);
    // -1 ends the dialogue; it is the only way out of this loop.
    if (cls == kQuitAnswer) return;
    // Numbers below -1 or above `highest` relist the classes without asking a value. A number
    // above nclass but within `highest` is accepted and stored.
    if (cls < kQuitAnswer || cls > highest) continue;
    io.write(kConsole, value_prompt, {});
    // The value is read "(i4)" whatever the option, and stored unchecked.
    const int value = read_i4(io);
    if (cls == kAllClassesAnswer) {
      // Entries beyond nclass keep their values when all classes are changed.
      const int last = std::min(nclass, highest);
      for (int i = 1; i <= last; ++i) entries[i - 1] = value;
    } else {
      entries[cls - 1] = value;
    }
  }
}

// The answers of the single-class view's curve menu.
enum class CurveOption : int {
  spline_fit = 1,
  error_bounds = 2,
};

// Line colour and line style of the single-class view: entry 1 is the spline and the cloud,
// entry 2 the error bounds.
void fit_or_bounds_dialog(Records& io, std::span<const Layout> curve_menu, const Layout& value_prompt,
                          ClassEntries& entries) {
  write_lines(io, curve_menu);
  // A number other than 1 or 2 still has its value asked, but neither entry changes.
  const auto which = static_cast<CurveOption>(read_i4(io));
  io.write(kConsole, value_prompt, {});
  const int value = read_i4(io);
  if (which == CurveOption::spline_fit) entries[0] = value;
  if (which == CurveOption::error_bounds) entries[1] = value;
}

// `list_directed` chooses read_list_int; otherwise the entry is read "(i4)".
void single_entry_dialog(Records& io, const Layout& prompt, int& entry, bool list_directed) {
  io.write(kConsole, prompt, {});
  entry = list_directed ? read_list_int(io) : read_i4(io);
}

// Line colour and line style: one entry for the aligned-series plots, the
// class list for the dot clouds, spline or error bounds for one class.
void line_dialog(Records& io, PlotOption option, ClassEntries& entries, int plotmode, int nclass,
                 const int* start, const int* stop) {
  static const Layout kSeriesColour("(/13x,'Select new LINE color: [0-15] : ',$)");
  static const Layout kSeriesStyle("(/13x,'Change LINE style: Enter a value [1-8] > ',$)");
  static const Layout kCurveColourMenu[] = {
      Layout("(/13x,'Change Spline Fit color   [1]')"),
      Layout("(13x,'Change Error Bounds color [2] :',$)"),
  };
  static const Layout kCurveStyleMenu[] = {
      Layout("(/13x,'Change Spline Fit   [1]')"),
      Layout("(13x,'Change Error Bounds [2] : ',$)"),
  };
  static const Layout kValueColour("(/13x,'Select new LINE color [0-15] : ',$)");
  static const Layout kValueStyle("(/13x,'Select new LINE style [1-8] : ',$)");
  const bool colour = option == PlotOption::line_colour;
  // The two aligned-series modes share entry 0. Every other mode except kAgeClassClouds,
  // kSingleClass among them, takes the spline/error-bounds menu.
  if (plotmode == kByCambialAge || plotmode == kByCalendarYear) {
    single_entry_dialog(io, colour ? kSeriesColour : kSeriesStyle, entries[0], true);
  } else if (plotmode == kAgeClassClouds) {
    class_list_dialog(io, option, entries, nclass, start, stop);
  } else {
    // The colour and style menus differ only in wording; both store into entry 0 (spline and
    // cloud) or entry 1 (error bounds).
    fit_or_bounds_dialog(io, colour ? kCurveColourMenu : kCurveStyleMenu, colour ? kValueColour : kValueStyle,
                         entries);
  }
}

// Symbol colour and symbol type belong to the plots with symbols
// (kAgeClassClouds and kSingleClass); the aligned-series display never passes
// them.
void symbol_dialog(Records& io, PlotOption option, ClassEntries& entries, int plotmode, int nclass,
                   const int* start, const int* stop) {
  static const Layout kColour("(/13x,'Select new SYMBOL color [0-15]  : ',$)");
  static const Layout kGlyph("(/13x,'Select new SYMBOL style [0-126] <32 = no symbol> : ',$)");
  // The aligned-series modes return without writing a prompt, after the colour table plotstyle may
  // already have written.
  if (plotmode == kByCambialAge || plotmode == kByCalendarYear) return;
  if (plotmode == kAgeClassClouds) {
    class_list_dialog(io, option, entries, nclass, start, stop);
  } else {
    // The single-class view keeps one symbol setting, in entry 0, read "(i4)".
    single_entry_dialog(io, option == PlotOption::symbol_colour ? kColour : kGlyph, entries[0], false);
  }
}

// Tick spacings, minor counts and axis ends are left as they are. kSingleClass matches neither
// branch below, so only background, frame and text are reset for it.
void reset_defaults(Release release, PlotStyle& s, int plotmode) {
  // Background 254 on gralvo24, else 0 (black) with darkbg set to 1.
  const int bg = is_gralvo24(release) ? 254 : 0;
  s.bg_red = s.bg_green = s.bg_blue = bg;
  if (!is_gralvo24(release)) s.darkbg = 1;
  s.frame_colour = 15;
  s.text_colour = 15;
  if (plotmode == kByCambialAge || plotmode == kByCalendarYear) {
    s.line_style[0] = s.line_style[1] = 1;
    s.line_colour[0] = s.line_colour[1] = s.line_colour[2] = 15;
    s.symbol_colour[0] = 15;
    s.symbol_code[0] = 18;
  } else if (plotmode == kAgeClassClouds) {
    const int classes = std::min(kMaxAgeClasses, static_cast<int>(s.line_style.size()));
    for (int i = 1; i <= classes; ++i) {
      s.line_style[i - 1] = 1;
      s.symbol_code[i - 1] = 18;
      // Colours cycle through 1 to 15 and never give 0: class 1 gets 1, class 15 gets 15, class 16
      // gets 1 again.
      s.line_colour[i - 1] = s.symbol_colour[i - 1] = 1 + (i - 1) % 15;
    }
  }
}

}  // namespace

// Asks and stores one setting of `s` for `option`. `start` and `stop` are the age bounds listed
// per class, used only by the class list of kAgeClassClouds.
void plotstyle(Records& io, Release release, PlotOption option, PlotStyle& s, int plotmode, int nclass,
               const int* start, const int* stop) {
  static const Layout kFrame("(13x,'Select new FRAME color [0-15] : ',$)");
  static const Layout kText("(/13x,'Select new TEXT color: [0-15] : ',$)");
  static const Layout kXMajor("(/13x,'Change X axis major tics from: ',f6.0)");
  static const Layout kXMinor("(/13x,'Change X axis minor tics from: ',i4)");
  static const Layout kYMajor("(/13x,'Change Y axis major tics from: ',f6.0)");
  static const Layout kYMinor("(/13x,'Change Y axis minor tics from: ',i4)");
  static const Layout kZMajor("(/13x,'Change Z axis major tics from: ',f6.0)");
  static const Layout kZMinor("(/13x,'Change Z axis minor tics from: ',i4)");
  static const Layout kXMax("(/13x,'Change X axis MAX value from: ',f8.3)");
  static const Layout kXMin("(/13x,'Change X axis MIN value from: ',f8.3)");
  static const Layout kYMax("(/13x,'Change Y axis MAX value from: ',f8.3)");
  static const Layout kYMin("(/13x,'Change Y axis MIN value from: ',f8.3)");
  static const Layout kZMax("(/13x,'Change Z axis MAX value from: ',f8.3)");
  static const Layout kZMin("(/13x,'Change Z axis MIN value from: ',f8.3)");

  // The dot-cloud settings (kAgeClassClouds, kSingleClass) also frame the
  // 3-D view: its x and z axes take the x and z ranges, its z axis the z tick
  // spacing.
  // The aligned-series plots never draw a z axis.
  const bool framing_3d = plotmode == kAgeClassClouds || plotmode == kSingleClass;
  // Builds the check for a new end: the opposite end is copied when the option is dispatched, and
  // the tick settings are read from `s` when the answer comes. For x_max, the new max is checked
  // against the current x_min.
  const auto x_range = [&](float other) {
    return [&s, other, framing_3d](float end) {
      return range_refusal(end, other, s.x_major, s.x_minor, framing_3d);
    };
  };
  // The y axis never frames the 3-D view, so equal y ends pass the width check.
  const auto y_range = [&](float other) {
    return [&s, other](float end) { return range_refusal(end, other, s.y_major, s.y_minor, false); };
  };
  const auto z_range = [&](float other) -> Refusal<float> {
    // Outside the dot-cloud modes no z axis is drawn, so any z end is stored.
    if (!framing_3d) return {};
    return [&s, other](float end) { return range_refusal(end, other, s.z_major, s.z_minor, true); };
  };
  // The z spacing is judged on the z window as stored, with the current z minor count.
  const Refusal<float> z_ticks = [&](float spacing) {
    return framing_3d ? tick_refusal(spacing, s.z_minor, s.z_min, s.z_max) : nullptr;
  };
  // The z count check uses the stored z spacing, which has already passed the spacing check.
  const Refusal<int> z_count = [&](int minor) {
    return framing_3d ? count_refusal(s.z_major, minor, s.z_min, s.z_max) : nullptr;
  };

  // Tables are written before the question, so a refused tick or range answer repeats only the
  // question, not the table.
  if (option == PlotOption::background_colour) background_colour_list(io);
  if (option >= PlotOption::frame_colour && option <= PlotOption::symbol_colour) colour_list(io);

  switch (option) {
    case PlotOption::background_colour: change_background(io, release, s); break;
    case PlotOption::frame_colour: single_entry_dialog(io, kFrame, s.frame_colour, true); break;
    case PlotOption::line_colour: line_dialog(io, option, s.line_colour, plotmode, nclass, start, stop); break;
    case PlotOption::text_colour: single_entry_dialog(io, kText, s.text_colour, true); break;
    case PlotOption::symbol_colour:
      symbol_dialog(io, option, s.symbol_colour, plotmode, nclass, start, stop);
      break;
    case PlotOption::line_style: line_dialog(io, option, s.line_style, plotmode, nclass, start, stop); break;
    case PlotOption::symbol_type: symbol_dialog(io, option, s.symbol_code, plotmode, nclass, start, stop); break;
    case PlotOption::x_major_ticks:
      // A spacing of 0 always passes the spacing check, but the count check still applies with
      // PLplot's own spacing.
      change_real(io, kXMajor, s.x_major, [&](float v) { return tick_refusal(v, s.x_minor, s.x_min, s.x_max); });
      break;
    case PlotOption::x_minor_ticks:
      // The X minor count is read list-directed; the Y and Z counts are read "(i4)".
      change_count(io, kXMinor, s.x_minor, true, [&](int n) { return count_refusal(s.x_major, n, s.x_min, s.x_max); });
      break;
    case PlotOption::y_major_ticks:
      change_real(io, kYMajor, s.y_major, [&](float v) { return tick_refusal(v, s.y_minor, s.y_min, s.y_max); });
      break;
    case PlotOption::y_minor_ticks:
      change_count(io, kYMinor, s.y_minor, false, [&](int n) { return count_refusal(s.y_major, n, s.y_min, s.y_max); });
      break;
    case PlotOption::z_major_ticks: change_real(io, kZMajor, s.z_major, z_ticks); break;
    case PlotOption::z_minor_ticks: change_count(io, kZMinor, s.z_minor, false, z_count); break;
    case PlotOption::x_max: change_real(io, kXMax, s.x_max, x_range(s.x_min)); break;
    case PlotOption::x_min: change_real(io, kXMin, s.x_min, x_range(s.x_max)); break;
    case PlotOption::y_max: change_real(io, kYMax, s.y_max, y_range(s.y_min)); break;
    case PlotOption::y_min: change_real(io, kYMin, s.y_min, y_range(s.y_max)); break;
    case PlotOption::z_max: change_real(io, kZMax, s.z_max, z_range(s.z_min)); break;
    case PlotOption::z_min: change_real(io, kZMin, s.z_min, z_range(s.z_max)); break;
    case PlotOption::reset: reset_defaults(release, s, plotmode); break;
    // Any other option, REPLOT among them, changes nothing here.
    default: break;
  }
}

// The static array outlives the call, so the returned span stays valid; it holds the title and the
// lines for options 0 to 17.
std::span<const Layout> appearance_menu_head() {
  static const Layout kHead[] = {
      Layout("(//13x,'********** PLOT APPEARANCE MENU ***********')"),
      Layout("(13x,' REPLOT              [0]   MAJOR ticks Y  [10] ')"),
      Layout("(13x,' BACKGROUND color    [1]   MINOR ticks Y  [11]')"),
      Layout("(13x,' FRAME color         [2]   MAJOR ticks Z  [12]')"),
      Layout("(13x,' LINE color          [3]   MINOR ticks Z  [13]')"),
      Layout("(13x,' TEXT color          [4]   Max. X         [14]')"),
      Layout("(13x,' SYMBOL color        [5]   Min. X         [15]')"),
      Layout("(13x,' LINE style          [6]   Max. Y         [16]')"),
      Layout("(13x,' SYMBOL type         [7]   Min. Y         [17]')"),
  };
  return kHead;
}

}  // namespace gralvo
