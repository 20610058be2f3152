#include "program/main_program.hpp"
#include "model/limit_stops.hpp"
#include "records/console_dialogue.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/load_summary.hpp"
#include "datafiles/pith_offsets.hpp"
#include "datafiles/raw_reader.hpp"
#include "datafiles/spline_loading.hpp"
#include "displays/aligned_series_display.hpp"
#include "displays/dot_cloud_display.hpp"
#include "displays/screen_device.hpp"
#include "fitting/cloud_fit.hpp"
#include "fitting/partition.hpp"
#include "model/load_state.hpp"
#include "model/modes.hpp"
#include "model/age_class_planes.hpp"
#include "model/series_store.hpp"
#include "model/units.hpp"
#include "program/console_settings.hpp"
#include "program/rcs_conversation.hpp"
#include "records/records.hpp"
#include "records/standard_streams.hpp"

namespace gralvo {

const char* plplot_data_directory() { return GRALVO_PLPLOT_DATA_DIR; }

namespace {

// Owns everything a run keeps: the series store, the main program's variables,
// the screen device and the displays with their own settings.
class MainProgram {
 public:
  MainProgram(Records& io, Release release)
      : io_(io),
        release_(release),
        store_(release),
        aligned_(io, release, screen_),
        dot_clouds_(io, release, screen_, rdata_, fitter_, random_) {}

  [[noreturn]] void run() {
    if (release_ == Release::gralvo25w) set_plplot_libvar(plplot_data_directory());
    banner();
    ask_raw_file();
    ask_pith_offsets();
    io_.close(kInputUnit);
    report_name_ = report_file_name(st_.raw_file_name, release_);
    for (;;) {
      // A load that cannot form the chosen variable asks for another one.
      if (load()) menu();  // returns for option 4: load again
    }
  }

 private:
  void banner();
  void ask_raw_file();
  void ask_pith_offsets();
  void ask_variable();

  // One series as the raw reader hands it over.
  struct RawSeries {
    std::string id = std::string(8, ' ');
    int year = 0;
    int n = 0;
    int mark = 0;  // end mark: kHundredthsEndMark or kThousandthsEndMark
    // The integers as read, ring j at element j-1.
    std::vector<std::int32_t> values = std::vector<std::int32_t>(kMaxRings);
  };

  // Reads the raw file under a newly chosen variable; false when the RCS
  // indices could not be formed from it.
  bool load();
  // The steps of a load, in order.
  void start_load();       // opens the raw file, asks the variable, opens the report
  void read_all_series();  // every series into the store, counted in the depth tables
  // A series the fixed capacities cannot take, or whose rings fall outside
  // the years and ages the depth tables count, ends the run.
  void check_capacities(int k, int n, std::int64_t value_total);
  void check_ring_range(int k, const RawSeries& series);
  // Fills record k and stores the values (the spline values when the variable
  // asks for them) from first_index on; returns the next free position.
  int store_series(int k, const RawSeries& series, int first_index);
  // Ends a load that the file cannot complete: closes the report file, writes
  // the two lines that name the value and the limit, then the fatal error.
  [[noreturn]] void load_stop(const Layout& first, std::initializer_list<Out> first_items, const Layout& second,
                              std::initializer_list<Out> second_items);

  void menu();
  void show_aligned_series();

  Records& io_;
  Release release_;
  SeriesStore store_;
  LoadState st_;
  RawReader reader_;
  SplineLoading spline_;
  RcsConversation rcs_;
  // The screen device answered on the console stands for the whole run, in
  // every display.
  ScreenDevice screen_;
  AlignedSeriesDisplay aligned_;
  // The age-class planes, the cloud fitter and the random stream live for the
  // whole run; the dot-cloud display works on them.
  AgeClassPlanes rdata_;
  CloudFitter fitter_;
  RandomStream random_;
  DotCloudDisplay dot_clouds_;
  std::string report_name_;
};

void MainProgram::banner() {
  io_.write_list(kConsole, {" "});
  static const Layout kFirst("(//1x,'This program reads in a raw ring width increment file in decadal format')");
  io_.write(kConsole, kFirst, {});
  if (is_gralvo24(release_)) {
    static const Layout kLines[] = {
        Layout("(1x,'the program then requests the user to enter some default parameters.')"),
        Layout("(1x,'From these intiial conditions the program will process the records')"),
        Layout("(1x,'within the increment file begining with an equal, spline detrending of')"),
        Layout("(1x,'all records in the input file.  Depending on the which variable the user')"),
        Layout("(1x,'wishes to work with, the raw ring widths, or the raw ring width, spline ')"),
        Layout("(1x,'values are aligned by cambial age. The new cambially aligned splines may')"),
        Layout("(1x,'be displayed graphically along with the distributions of sample depth.')"),
        Layout("(/1x,'Additionally, this program will also detrend and analyse age class')"),
        Layout("(1x,'distributions, defined again by the user, for the purpose of detecting')"),
        Layout("(1x,'age-related low and high frequesncy trends in the data.')"),
        Layout("(/1x,'Gralvo24d_Intel November 02, 2007')"),
    };
    write_lines(io_, kLines);
    return;
  }
  static const Layout kLines[] = {
      Layout("(1x,'and builds cambially aligned chronologies from user specified parameters.')"),
      Layout("(1x,'From these intiial conditions the program will analyze the chronologies')"),
      Layout("(1x,'for the purpose of detecting age-related low and high frequesncy trends ')"),
      Layout("(1x,'in the data.')"),
      Layout("(/1x,'Gralvo25v3d July 18, 2009')"),
  };
  write_lines(io_, kLines);
}

void MainProgram::ask_raw_file() {
  static const Layout kPrompt("(/1x,'Enter raw ring width file  name : ',$)");
  static const Layout kName("(a)");
  static const Layout kNotFound("(//1x,'File > ',a,' < not found')");
  static const Layout kAgain("(1x,'Please enter a new file name or terminate the program')");
  for (;;) {
    io_.write(kConsole, kPrompt, {});
    io_.read(kConsole, kName, {In::text(st_.raw_file_name, 40)});
    if (is_gralvo24(release_) || io_.exists(st_.raw_file_name)) return;
    io_.write(kConsole, kNotFound, {st_.raw_file_name});
    io_.write(kConsole, kAgain, {});
  }
}

void MainProgram::ask_pith_offsets() {
  static const Layout kQuestion("(/1x,'Is there a pith offset file ?')");
  static const Layout kPrompt("(1x,'[t]rue-[f]alse',t28,': ',$)");
  io_.write(kConsole, kQuestion, {});
  io_.write(kConsole, kPrompt, {});
  bool has_pith = false;
  io_.read_list(kConsole, {has_pith});
  if (has_pith) {
    read_pith_offsets(io_, release_, store_, st_);
  } else {
    for (int k = 1; k <= kMaxSeries; ++k) store_.record(k).pith_offset = 0;
  }
}

void MainProgram::ask_variable() {
  static const Layout kMenu[] = {
      Layout("(/13x,'____ Data Transformation Menu ____')"),
      Layout("(13x,'Work with raw ring-widths       [1] ')"),
      Layout("(13x,'Work with spline trend values   [2]')"),
      Layout("(13x,'Work with RCS detrended values  [3]')"),
      Layout("(13x,'___________________________________')"),
      Layout("(13x,'Enter a value between   [1-3]  : ',$)"),
  };
  static const Layout kRange("(/3x,'You must enter a value between 1 and 3',/)");
  for (;;) {
    write_lines(io_, kMenu);
    io_.read_list(kConsole, {st_.ivar});
    if (st_.ivar < kRawWidths || st_.ivar > kRcsIndices) {
      io_.write(kConsole, kRange, {});
      continue;
    }
    break;
  }
  if (st_.ivar == kSplineValues) spline_.ask_bandwidth_rule(io_, st_);
}

void MainProgram::load_stop(const Layout& first, std::initializer_list<Out> first_items, const Layout& second,
                            std::initializer_list<Out> second_items) {
  io_.close(kReportUnit);
  io_.write(kConsole, first, first_items);
  io_.write(kConsole, second, second_items);
  fatal_dimension_violation(io_);
}

bool MainProgram::load() {
  start_load();
  read_all_series();
  io_.close(kInputUnit);
  aboutit(store_, st_);
  write_load_summary(io_, st_);
  if (st_.ivar == kRcsIndices) return rcs_.gralvorcs(io_, release_, store_, st_, [this] { show_aligned_series(); });
  return true;
}

void MainProgram::start_load() {
  // The raw file is only read: it is opened for reading only in every release.
  io_.open(kInputUnit, st_.raw_file_name, OpenOptions{.status = FileStatus::old_file, .read_only = true});
  ask_variable();

  static const Layout kProcessing("(/1x,'Processing file ',a)");
  static const Layout kReading("(/13x,'Reading in file ',a)");
  io_.write(kConsole, is_gralvo24(release_) ? kReading : kProcessing, {st_.raw_file_name});
  io_.open(kReportUnit, report_name_, OpenOptions{.status = FileStatus::unknown, .record_length = 200000});
}

void MainProgram::read_all_series() {
  st_.depth_by_age.fill(0);
  st_.depth_by_year.fill(0);
  st_.measurement_count = 0;
  std::int64_t value_total = 0;
  int next_free = 1;
  RawSeries series;
  int ieof = 0;
  int k = 1;
  for (;;) {
    reader_.readdec(io_, release_, kMaxRings, series.id, series.year, series.n, st_.x.data(), kInputUnit,
                    series.mark, ieof, st_.title_line, k, series.values.data());
    if (ieof == 1) break;
    value_total += series.n;
    check_capacities(k, series.n, value_total);
    check_ring_range(k, series);
    next_free = store_series(k, series, next_free);
    ++k;
  }
  st_.series_count = k - 1;
}

void MainProgram::check_capacities(int k, int n, std::int64_t value_total) {
  static const Layout kRadii("(13x,'The number of radii ',i7,' exceeds')");
  static const Layout kLength("(13x,'The length of radius ',i7,' := [ ',i7,' ] exceeds')");
  static const Layout kMeasurements("(13x,'The total number of measurements ',i10,' exceeds')");
  static const Layout kAllowed("(13x,'the maximum allowed. ',i7,' Program Terminating...')");
  static const Layout kAllowedWide("(13x,'the maximum allowed. ',i10,' Program Terminating...')");
  if (k > kMaxSeries) load_stop(kRadii, {k}, kAllowed, {kMaxSeries});
  if (n > kMaxRings) load_stop(kLength, {k, n}, kAllowed, {kMaxRings});
  if (value_total > kMaxStoredValues) {
    load_stop(kMeasurements, {static_cast<int>(value_total)}, kAllowedWide, {kMaxStoredValues});
  }
}

void MainProgram::check_ring_range(int k, const RawSeries& series) {
  if (series.n <= 0) return;
  static const Layout kRingOutside("(13x,'The radius ',i7,' has a ring at ',a,' ',i7,', which is outside')");
  static const Layout kAllowedRange("(13x,'the allowed range ',i4,' to ',i4,'. Program Terminating...')");
  const auto outside = [&](const char* what, std::int64_t value) {
    load_stop(kRingOutside, {k, what, int_item(static_cast<double>(value))}, kAllowedRange, {1, kMaxRings});
  };
  // The message names the first ring outside the range.
  const int year = series.year;
  const int n = series.n;
  const std::int64_t first_age = std::int64_t{store_.record(k).pith_offset} + 1;
  if (year < 1) outside("calendar year", year);
  if (year + n - 1 > kMaxRings) outside("calendar year", std::max(year, kMaxRings + 1));
  if (first_age < 1) outside("cambial age", first_age);
  if (first_age + n - 1 > kMaxRings) outside("cambial age", std::max<std::int64_t>(first_age, kMaxRings + 1));
}

int MainProgram::store_series(int k, const RawSeries& series, int first_index) {
  const int n = series.n;
  SeriesRecord& r = store_.record(k);
  r.first_index = first_index;
  r.ring_count = n;
  r.first_year = series.year;
  r.last_index = r.first_index + n - 1;
  r.unit_divisor = end_mark_divisor(series.mark);
  st_.series_ids[k] = series.id;
  if (st_.ivar == kSplineValues) spline_.fit_series(io_, release_, st_, k, n);

  for (int j = 1; j <= n; ++j) {
    const std::int64_t entry =
        st_.ivar == kSplineValues ? encode_value(st_.spl[j - 1], r.unit_divisor) : series.values[j - 1];
    if (!store_.holds(entry)) value_store_violation(io_, store_, k, "a value", entry);
    store_.set_entry(r.first_index + j - 1, static_cast<std::int32_t>(entry));
    ++st_.depth_by_age[r.pith_offset + j];
    ++st_.depth_by_year[r.first_year + j - 1];
    ++st_.measurement_count;
  }
  return r.first_index + n;
}

void MainProgram::show_aligned_series() { aligned_.run(store_, st_, st_.x.data(), st_.spl.data()); }

// The options of the Main Program Menu. The answer is kept as the state's
// menu_option: the three displays take it as their plot mode.
enum class MainMenuOption : int {
  cambially_aligned = kByCambialAge,
  cross_dated = kByCalendarYear,
  age_class_clouds = kAgeClassClouds,
  change_variable = 4,
  exit = 5,
};

void MainProgram::menu() {
  static const Layout kMenu[] = {
      Layout("(///13x,'_____________ Main Program Menu _________________')"),
      Layout("(13x,'Display all cambially aligned series            >[1]')"),
      Layout("(13x,'Display all x-dated series                      >[2]')"),
      Layout("(13x,'Display age class dotting distributions         >[3]')"),
      Layout("(13x,'Change variable for analysis                    >[4]')"),
      Layout("(/13x,'EXIT program                                    >[5]')"),
      Layout("(13x,'____________________________________________________')"),
      Layout("(/13x,'Enter option [1-5] : ',$)"),
  };
  static const Layout kOption("(i2)");
  for (;;) {
    write_lines(io_, kMenu);
    io_.read(kConsole, kOption, {st_.menu_option});
    switch (static_cast<MainMenuOption>(st_.menu_option)) {
      case MainMenuOption::cambially_aligned:
      case MainMenuOption::cross_dated:
        show_aligned_series();
        break;
      case MainMenuOption::age_class_clouds:
        dot_clouds_.run(store_, st_);
        break;
      case MainMenuOption::change_variable:
        return;
      case MainMenuOption::exit: {
        static const Layout kNormal("(13x,'Normal termination of program')");
        io_.close(kReportUnit);
        io_.write(kConsole, kNormal, {});
        io_.stop();
      }
      default: {
        static const Layout kRange("(/13x,'You must enter a value between 1 and 5')");
        io_.write(kConsole, kRange, {});
        if (!is_gralvo24(release_)) hit_return(io_, ReturnPrompt::plain);
        break;
      }
    }
  }
}

}  // namespace

int run_program(Release release, std::FILE* in, std::FILE* out, std::FILE* err) {
  guard_standard_streams();
  Records io(in, out, err);
  RunEnd end;
  try {
    auto program = std::make_unique<MainProgram>(io, release);
    program->run();
  } catch (const RunEnd& stop) {
    end = stop;
  } catch (const std::exception& failure) {
    // Anything else (memory exhausted, say) ends the run like a run-time error,
    // with every file closed as well.
    end = run_time_error(failure.what(), "the main program");
  }
  // A file that could not be written whole (the report) never ends the run
  // as if it were whole.
  if (const std::string failures = io.close_all(); !failures.empty()) {
    if (end.status == 0) end.status = -1;
    if (!end.message.empty() && end.message.back() != '\n') end.message += '\n';
    end.message += failures;
  }
  std::fflush(out);
  if (!end.message.empty()) {
    std::fputs(end.message.c_str(), err);
    if (end.message.back() != '\n') std::fputc('\n', err);
  }
  std::fflush(err);
  return end.status;
}

}  // namespace gralvo
