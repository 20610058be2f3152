#include "datafiles/age_class_save.hpp"
#include "records/console_dialogue.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "datafiles/series_by_mode.hpp"
#include "model/units.hpp"
#include "records/internal_record.hpp"

namespace gralvo {

namespace {

// The selections of the SAVE Data Options menu.
enum class SaveOption : int {
  cloud_columns = 1,
  curve_columns = 2,
  curve_index = 3,
  curve_statistics = 4,
  normalised_columns = 5,
  normalised_index = 6,
  back = 7,  // RETURN to the main menu
};

// How a column file writes the year of a point.
enum class YearForm { truncated, rounded };

// One column of a column file: a plane of the planes, read for class c at
// point i while i is within the class's own count, 0 past it.
struct Column {
  const ClassPlane& plane;
  const ClassEntries& count;
  float at(int c, int i) const { return i <= count[static_cast<std::size_t>(c - 1)] ? plane(c, i) : 0.0f; }
};

// The header of a column file: one group of start and stop age per class.
void write_header(Records& io, int unit, const Layout& header, const AgeClassTable& table) {
  std::vector<Out> items;
  items.reserve(static_cast<std::size_t>(2 * table.nclass));
  for (int c = 1; c <= table.nclass; ++c) {
    items.emplace_back(table.start[static_cast<std::size_t>(c - 1)]);
    items.emplace_back(table.stop[static_cast<std::size_t>(c - 1)]);
  }
  io.write(unit, header, std::span<const Out>(items));
}

// Rows 1..rows: for every class the year of point i, then each further column.
void write_rows(Records& io, int unit, const Layout& row, int nclass, int rows, const Column& years, YearForm form,
                std::initializer_list<Column> columns) {
  std::vector<Out> items;
  items.reserve(static_cast<std::size_t>(nclass) * (1 + columns.size()));
  for (int i = 1; i <= rows; ++i) {
    items.clear();
    for (int c = 1; c <= nclass; ++c) {
      const float year = years.at(c, i);
      items.push_back(form == YearForm::rounded ? nint_item(year) : Out(year));
      for (const Column& column : columns) items.emplace_back(column.at(c, i));
    }
    io.write(unit, row, std::span<const Out>(items));
  }
}

// A curve year as the first year of an index series: truncated toward zero
// (held within the 32-bit range; a NaN gives 0).
int truncated_year(float year) {
  if (year != year) return 0;
  return static_cast<int>(std::clamp(year, -2147483520.0f, 2147483520.0f));
}

// Saves 1, 2 and 5: an optional title, the header and the rows of a year and
// a value per class.
void write_column_save(Records& io, int unit, const Layout* title, const AgeClassTable& table, int rows,
                       const Column& years, YearForm form, const Column& values) {
  static const Layout kHeader("(1x,100('YEAR',i4,'-',i4,2x))");
  static const Layout kRow("(1x,100(i4,1x,f7.3,3x))");
  if (title) io.write(unit, *title, {});
  write_header(io, unit, kHeader, table);
  write_rows(io, unit, kRow, table.nclass, rows, years, form, {values});
}

// Saves 3 and 6: every class curve in the index layout, one trrw call per
// class, each curve copied into fit_y first.
void write_index_curves(Records& io, AgeClassPlanes& rdata, const AgeClassTable& table, int unit,
                        const char* prefix, bool show_classes) {
  static const Layout kClassNumber("(i3)");
  static const Layout kClassLine("(1x,a,2x,i4,2x,i4,f6.3,1x,i3)");
  int no_counts[1] = {0};  // every value gets the count 1
  int untouched = 0;
  for (int c = 1; c <= table.nclass; ++c) {
    int points = table.ncomp[static_cast<std::size_t>(c - 1)];
    for (int i = 1; i <= points; ++i) rdata.fit_y(i) = rdata.curve_value(c, i);
    int first_year = truncated_year(rdata.curve_year(c, 1));
    std::string name = prefix + format_record(kClassNumber, {c});
    if (show_classes) io.write(kConsole, kClassLine, {std::string_view(name), first_year, points, rdata.fit_y(1), unit});
    trrw(io, kMaxPoints, name, first_year, points, rdata.fit_y.data(), no_counts, untouched, unit, unit,
         kWriteIndexLayout);
  }
}

// The SAVE Data Options menu, the normalised saves only once there is
// something normalised, and the rule above it when `rule` is set. Returns the
// selection read.
int ask_selection(Records& io, bool rule, bool normalized) {
  static const Layout kRule("(/13x,'____________________________________________')");
  // The title, then the line of each selection n at kMenu[n], then the foot.
  static const Layout kMenu[] = {
      Layout("(/13x,'************* SAVE Data Options ************')"),
      Layout("(13x,'Age Class Clouds                 - Column [1]')"),
      Layout("(13x,'Compressed Splines               - Column [2]')"),
      Layout("(13x,'Compressed Splines               - Index  [3]')"),
      Layout("(13x,'Compressed Splines Statistics    - Table  [4]')"),
      Layout("(13x,'Normalized Splines               - Column [5]')"),
      Layout("(13x,'Normalized Splines               - Index  [6]')"),
      Layout("(13x,'RETURN to main menue                      [7]')"),
      Layout("(13x,'*********************************************')"),
      Layout("(/13x,'Enter Selection : ',$)"),
  };
  static const Layout kSelection("(i1)");
  // The lines of the normalised saves, left out while nothing is normalised.
  constexpr auto kFirstNormalised = static_cast<std::size_t>(SaveOption::normalised_columns);
  constexpr auto kPastNormalised = static_cast<std::size_t>(SaveOption::normalised_index) + 1;
  const std::span<const Layout> menu(kMenu);

  if (rule) io.write(kConsole, kRule, {});
  write_lines(io, menu.first(kFirstNormalised));
  if (normalized) write_lines(io, menu.subspan(kFirstNormalised, kPastNormalised - kFirstNormalised));
  write_lines(io, menu.subspan(kPastNormalised));
  int selection = 0;
  io.read(kConsole, kSelection, {In(selection)});
  return selection;
}

// A normalised save chosen before the normalisation: the notice, then true
// when the answer is R (back to the main menu).
bool back_from_notice(Records& io) {
  static const Layout kNormaliseFirst[] = {
      Layout("(/13x,'Before you may select this option you must first')"),
      Layout("(13x,'Normalize your cloud spline fits.  ')"),
      Layout("(/13x,'Enter [R] to RETURN to the main menue.')"),
      Layout("(13x,'Hit any other key to save data.')"),
  };
  write_lines(io, kNormaliseFirst);
  std::string answer;
  io.read_list(kConsole, {In::text(answer, 1)});
  return answer == "R" || answer == "r";
}

// Save 4: the spline statistics of every class.
void write_statistics(Records& io, int unit, const AgeClassTable& table) {
  static const Layout kStatsClass("(/1x,'Age class ',i4,' Start= ',i4,'Stop= ',i4)");
  static const Layout kStatsHeader("(1x,'   bw      df      gcv     msr     MSE     EV      msw     nps')");
  static const Layout kStatsValues("(1x,2i8,5f8.3,i8)");
  for (int c = 1; c <= table.nclass; ++c) {
    const auto& s = table.splstats[static_cast<std::size_t>(c - 1)];
    io.write(unit, kStatsClass,
             {c, table.start[static_cast<std::size_t>(c - 1)], table.stop[static_cast<std::size_t>(c - 1)]});
    io.write(unit, kStatsHeader, {});
    io.write(unit, kStatsValues, {nint_item(s[0]), nint_item(s[1]), s[2], s[3], s[4], s[5], s[6], nint_item(s[7])});
  }
}

// Writes save `selection` to `unit`, open already; returns the console line
// that says what was saved.
const Layout& write_save(Records& io, int unit, SaveOption selection, AgeClassPlanes& rdata,
                         const AgeClassTable& table, bool earlier) {
  static const Layout kCloudTitle("(1x,'Raw Age Class Clouds  ------')");
  static const Layout kCloudsSaved("(/13x,'Raw Age Class Clouds saved to file.')");
  static const Layout kSplinesSaved("(/13x,'Compressed Age Class Splines <COL. FORMAT> saved to file.')");
  static const Layout kIndexTitle("(1x,'Compressed Age Class Splines ------')");
  static const Layout kIndexSaved("(/13x,'Compressed Age Class Splines <INDX FORMAT> saved to file.')");
  static const Layout kStatsSaved("(/13x,'Spline Statistics saved to file.')");
  static const Layout kNormalTitle("(1x,'Normailzed Age Class Splines ------')");
  static const Layout kNormalColumnsSaved("(13x,'Normailzed Age Class Splines <COL.FORMAT> saved to file.')");
  static const Layout kNormalIndexSaved("(/13x,'Normailzed Age Class Splines <INDEX FORMAT> saved to file.')");

  const Column curve_years{rdata.curve_year, table.ncomp};
  const Column curve_values{rdata.curve_value, table.ncomp};
  switch (selection) {
    case SaveOption::cloud_columns:
      write_column_save(io, unit, &kCloudTitle, table, table.maxdots, Column{rdata.cloud_year, table.ndots},
                        YearForm::truncated, Column{rdata.cloud_value, table.ndots});
      return kCloudsSaved;
    case SaveOption::curve_columns:
      write_column_save(io, unit, nullptr, table, table.maxcomp, curve_years, YearForm::truncated, curve_values);
      return kSplinesSaved;
    case SaveOption::curve_index:
      io.write(unit, kIndexTitle, {});
      write_index_curves(io, rdata, table, unit, "CLD", !earlier);
      return kIndexSaved;
    case SaveOption::curve_statistics:
      write_statistics(io, unit, table);
      return kStatsSaved;
    case SaveOption::normalised_columns:
      write_column_save(io, unit, &kNormalTitle, table, table.maxcomp, curve_years, YearForm::rounded, curve_values);
      return kNormalColumnsSaved;
    case SaveOption::normalised_index:
    default:  // only the selections 1 to 6 are written
      io.write(unit, kNormalTitle, {});
      write_index_curves(io, rdata, table, unit, "NOR", false);
      return kNormalIndexSaved;
  }
}

}  // namespace

void gralvowrt2(Records& io, Release release, AgeClassPlanes& rdata, const AgeClassTable& table, bool normalized) {
  static const Layout kEnterOneToSix("(/13x,'You must enter a [1]-[6] or [7 to RETURN to Main Menu] ')");
  static const Layout kEnterOneToFour("(/13x,'You must enter a [1]-[4] or [7 to RETURN to Main Menu] ')");

  const bool earlier = is_gralvo24(release);
  const int unit = earlier ? kAgeClassSaveUnit24 : kAgeClassSaveUnit;

  bool rule = true;  // the earlier release leaves the first menu line out after most saves
  for (;;) {
    const int answer = ask_selection(io, rule, normalized);
    const auto selection = static_cast<SaveOption>(answer);
    rule = true;
    if (selection == SaveOption::back) return;
    const bool of_normalised = selection == SaveOption::normalised_columns || selection == SaveOption::normalised_index;
    if (of_normalised && !normalized) {
      if (back_from_notice(io)) return;
      continue;
    }
    if (answer < static_cast<int>(SaveOption::cloud_columns) || answer > static_cast<int>(SaveOption::normalised_index)) {
      io.write(kConsole, normalized ? kEnterOneToSix : kEnterOneToFour, {});
      if (earlier) {
        rule = false;
      } else {
        hit_return(io, ReturnPrompt::plain);
      }
      continue;
    }

    io.open_unnamed(unit, OpenOptions{.save = true});
    const Layout& saved = write_save(io, unit, selection, rdata, table, earlier);
    // The confirmation only for a file written whole.
    if (finish_save(io, unit)) io.write(kConsole, saved, {});
    if (earlier) {
      rule = selection == SaveOption::curve_statistics;
    } else {
      hit_return(io, ReturnPrompt::plain);
    }
  }
}

void gralvowrt3(Records& io, const AgeClassPlanes& rdata, const AgeClassTable& table) {
  static const Layout kTitle("(1x,'Raw Age Class Clouds and Splines ------')");
  static const Layout kHeader("(1x,100('YR',i4,'-',i4,1x,'STD.ER',2x))");
  static const Layout kRow("(1x,25(i4,1x,f6.3,1x,f6.3,2x))");
  io.open_unnamed(kClassCurveUnit, OpenOptions{.save = true});
  io.write(kClassCurveUnit, kTitle, {});
  write_header(io, kClassCurveUnit, kHeader, table);
  write_rows(io, kClassCurveUnit, kRow, table.nclass, table.maxcomp, Column{rdata.curve_year, table.ncomp},
             YearForm::rounded, {Column{rdata.curve_value, table.ncomp}, Column{rdata.curve_se, table.ncomp}});
  finish_save(io, kClassCurveUnit);
}

}  // namespace gralvo
