/*
 * Normalises the age-class curves and clouds held in the planes, in place, over a common period
 * agreed with the user. A Normaliser is built per call: run checks the capacities, finds the spans
 * of the class curves, lets the user keep the common period or type another, and asks for the
 * method. It then walks the classes in order, normalising each curve and, when the curve was not
 * skipped, its cloud. The four span fields found first are read, and the common period may be
 * replaced, by the dialogue steps that follow, so their order matters. Statistics come from amstds
 * on values gathered into the planes' fit_y buffer, which each class overwrites in turn.
 */
#include "displays/normalisation.hpp"
#include "records/console_dialogue.hpp"
#include "records/stop_run.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "fitting/vector_stats.hpp"
#include "model/units.hpp"
#include "records/rounding.hpp"

namespace gralvo {

namespace {

// The answers of the method question: the mean removed from each class, or
// the mean removed and the standard deviation scaled to one.
enum class NormalisationMethod : int {
  mean_removed = 1,
  mean_removed_and_scaled = 2,
};

// Holds the units, the capacities and references to the caller's planes and table for one
// normalisation. The table is read for its counts, and the planes are changed in place.
class Normaliser {
 public:
  Normaliser(Records& io, Release release, int mxn, int report, AgeClassPlanes& rdata, AgeClassTable& table)
      : io_(io), release_(release), mxn_(mxn), report_(report), rdata_(rdata), table_(table) {}

  int run(int mxnc);

 private:
  // Class numbers are 1-based, so class c reads element c-1 of the table's count vectors.
  int points(int c) const { return table_.ncomp[static_cast<std::size_t>(c - 1)]; }
  int dots(int c) const { return table_.ndots[static_cast<std::size_t>(c - 1)]; }
  bool earlier() const { return is_gralvo24(release_); }
  // A gap means the latest first year lies after the earliest last year, so no year is covered by
  // every curve. The 0.1 tolerance keeps float years that are equal from counting as a gap.
  bool has_gap() const { return clast_ - cfirst_ < -0.1f; }

  void check_capacities(int mxnc);
  [[noreturn]] void capacity_stop(const Layout& message, std::initializer_list<Out> items, bool programmer_line);
  bool find_spans();
  void write_spans(int unit);
  bool choose_period(bool& typed);
  void type_period();
  void retry();
  NormalisationMethod choose_method();
  void normalise_curve_and_cloud(int c, NormalisationMethod method);
  bool normalise_curve(int c, NormalisationMethod method);
  void normalise_cloud(int c, NormalisationMethod method);
  [[noreturn]] void window_stop(int c, int j1, int j2);

  Records& io_;
  Release release_;
  int mxn_;
  int report_;
  AgeClassPlanes& rdata_;
  AgeClassTable& table_;
  // Earliest first year, latest first year, earliest last year and latest last year of the curves;
  // cfirst_ and clast_ bound the common period and are replaced by a typed period.
  float minfirst_ = 0.0f;
  float cfirst_ = 0.0f;
  float clast_ = 0.0f;
  float maxlast_ = 0.0f;
};

// A capacity the plot's tables cannot exceed for a sound caller: the earlier
// release pauses with the programmer text, the later ones wait for RETURN,
// after the programmer line where `programmer_line` asks for it.
[[noreturn]] void Normaliser::capacity_stop(const Layout& message, std::initializer_list<Out> items,
                                            bool programmer_line) {
  stop_run(io_, message, items,
           earlier() ? kProgrammerPause
                     : StopClosing::wait(TerminatePrompt::program,
                                         programmer_line ? ProgrammerLine::sentence : ProgrammerLine::none));
}

// Every check ends the run through capacity_stop. mxn_ must not exceed the planes' size, because
// the per-class loops index the planes up to these counts.
void Normaliser::check_capacities(int mxnc) {
  static const Layout kClassCapacity("(/1x,'In gralvoplot3 mxnc \xAD" " mxclass')");
  static const Layout kClassCapacity24("(/1x,'in gralvoplot3 mxnc \xAD" " mxclass')");
  static const Layout kClassCount("(/1x,'In gralvoplot3 classnum is > mxnc: ',2i4)");
  static const Layout kClassCount24("(/1x,'in gralvoplot3 classnum is > mxnc: ',2i4)");
  static const Layout kCloudSize("(/1x,'in gralvoplot3 num[',i4,'] is > mxn: ',2i4)");
  static const Layout kCurveSize("(/1x,'in gralvoplot3 nps[',i4,'] is > mxn: ',2i4)");
  // Only the system class capacity is accepted, whatever `mxnc` the caller passes.
  if (mxnc != kMaxAgeClasses) capacity_stop(earlier() ? kClassCapacity24 : kClassCapacity, {}, false);
  if (table_.nclass > mxnc) {
    capacity_stop(earlier() ? kClassCount24 : kClassCount, {table_.nclass, kMaxAgeClasses}, true);
  }
  for (int c = 1; c <= table_.nclass; ++c) {
    if (dots(c) > mxn_) capacity_stop(kCloudSize, {c, dots(c), mxn_}, true);
    if (points(c) > mxn_) capacity_stop(kCurveSize, {c, points(c), mxn_}, true);
  }
}

// The earliest and latest first and last years of the class curves. A class
// without a curve takes no part; false when no class has one.
bool Normaliser::find_spans() {
  bool found = false;
  for (int c = 1; c <= table_.nclass; ++c) {
    if (points(c) < 1) continue;
    const float t0 = rdata_.curve_year(c, 1);
    const float tn = rdata_.curve_year(c, points(c));
    if (!found) {
      // The first class with a curve seeds all four spans, so classes without one cannot pull them
      // towards zero.
      minfirst_ = cfirst_ = t0;
      clast_ = maxlast_ = tn;
      found = true;
    } else {
      minfirst_ = std::min(minfirst_, t0);
      // Example: curves spanning 1900–2000 and 1920–1980 give minfirst 1900, cfirst 1920, clast
      // 1980 and maxlast 2000. Curves spanning 1900–1950 and 1960–2000 give cfirst 1960 and clast
      // 1950, which is a gap.
      cfirst_ = std::max(cfirst_, t0);
      clast_ = std::min(clast_, tn);
      maxlast_ = std::max(maxlast_, tn);
    }
  }
  return found;
}

// Writes both spans to one unit; the years are stored as floats and written rounded to the nearest
// integer.
void Normaliser::write_spans(int unit) {
  static const Layout kFull("(/13x,'The full time span of the age classes is')");
  static const Layout kCommon("(/13x,'The common period for the age classes is')");
  static const Layout kFromTo("(13x,'from ',i4,' to ',i4,'.')");
  io_.write(unit, kFull, {});
  io_.write(unit, kFromTo, {nearest_int_held(minfirst_), nearest_int_held(maxlast_)});
  io_.write(unit, kCommon, {});
  io_.write(unit, kFromTo, {nearest_int_held(cfirst_), nearest_int_held(clast_)});
}

// The spans and the question whether to type another period, until the
// answer is y or n. False: the user declined a period that has a gap.
bool Normaliser::choose_period(bool& typed) {
  static const Layout kGapRefused[] = {
      Layout("(13x,'This is not an acceptable common period.')"),
      Layout("(13x,'You must enter a common period that will')"),
      Layout("(13x,'span this gap and have additional years')"),
      Layout("(13x,'at both ends or return to the main program.')"),
  };
  static const Layout kOtherPeriodQuestion[] = {
      Layout("(13x,'Remember, the mean and the standard deviation')"),
      Layout("(13x,'that are used to compute anomalies are computed')"),
      Layout("(13x,'over the common period.')"),
      Layout("(/13x,'Would you like to enter a different common period?')"),
      Layout("(13x,'Enter a lower case [y]es or [n]o  : ',$)"),
  };
  static const Layout kInvalid("(/13x,'Invalid entry try again.')");
  static const Layout kContinue("(/1x,'Hit RETURN to continue ',$)");
  // The spans and the question are written again after every invalid answer.
  for (;;) {
    write_spans(kConsole);
    write_spans(report_);
    // The refusal text is shown before the question, so the user knows that answering n will
    // return to the main program.
    if (has_gap()) write_lines(io_, kGapRefused);
    write_lines(io_, kOtherPeriodQuestion);
    std::string answer;
    io_.read_list(kConsole, {In::text(answer, 1)});
    if (answer == "y") {
      typed = true;
      type_period();
      return true;
    }
    // Answering n keeps the period found. With a gap this returns false, and run reports
    // kDeclined.
    if (answer == "n") return !has_gap();
    io_.write(kConsole, kInvalid, {});
    // Only the answer text differs between releases here; both wait for the user before the loop
    // repeats.
    if (earlier()) {
      io_.pause("             Hit Retrun to Continue");
    } else {
      wait_for_answer(io_, kContinue);
    }
  }
}

// The earlier release writes a one-line notice and goes straight on; the later ones wait for
// RETURN.
void Normaliser::retry() {
  static const Layout kTryAgain("(/1x,'Hit RETURN to try again ',$)");
  static const Layout kTryAgain24("(13x,'Try again.')");
  if (earlier()) {
    io_.write(kConsole, kTryAgain24, {});
  } else {
    wait_for_answer(io_, kTryAgain);
  }
}

// A period typed by the user. The first and last year are checked against the
// common period found, then against the full span.
void Normaliser::type_period() {
  static const Layout kPeriodRules[] = {
      Layout("(/13x,'Enter the first and last years of your common period.')"),
      Layout("(13x,'They must be within the full time span of the data')"),
      Layout("(13x,'and the last year must be greater than the first year.')"),
  };
  static const Layout kFirst("(13x,'New First Year? : ',$)");
  static const Layout kLast("(13x,'New Last Year?  : ',$)");
  static const Layout kFirstAtMost("(13x,'The first year must be \xB2" " ',i4,'.')");
  static const Layout kLastAtLeast("(13x,'The last year must be \xB3" " ',i4,'.')");
  static const Layout kFirstAtLeast("(13x,'The first year must be \xB3" " ',i4,'.')");
  static const Layout kFirstNotAfterLast("(13x,'The first year must be \xB2" " the last year.')");
  static const Layout kLastAtMost("(13x,'The last year must be \xB2" " ',i4,'.')");
  write_lines(io_, kPeriodRules);
  float first = 0.0f;
  float last = 0.0f;
  bool ask_first = true;
  // The limits are those found by find_spans. A typed period may reach outside the common period,
  // but only within the full span.
  for (;;) {
    if (ask_first) {
      io_.write(kConsole, kFirst, {});
      io_.read_list(kConsole, {In(first)});
      // With the gap example (cfirst 1960, clast 1950), the first year must be at most 1950 and
      // the last year at least 1960. Any period that passes therefore spans the gap.
      if (first > clast_) {
        io_.write(kConsole, kFirstAtMost, {nearest_int_held(clast_)});
        retry();
        continue;
      }
    }
    io_.write(kConsole, kLast, {});
    io_.read_list(kConsole, {In(last)});
    // Only the last year is asked again after this failure. The first year already read is kept
    // for the checks that follow.
    if (last < cfirst_) {
      io_.write(kConsole, kLastAtLeast, {nearest_int_held(cfirst_)});
      retry();
      ask_first = false;  // the first year stands
      continue;
    }
    // Any failure of the checks below starts again from the first year.
    ask_first = true;
    if (first < minfirst_) {
      io_.write(kConsole, kFirstAtLeast, {nearest_int_held(minfirst_)});
    } else if (first > last) {
      io_.write(kConsole, kFirstNotAfterLast, {});
    } else if (last > maxlast_) {
      io_.write(kConsole, kLastAtMost, {nearest_int_held(maxlast_)});
    } else {
      cfirst_ = first;
      clast_ = last;
      return;
    }
    retry();
  }
}

NormalisationMethod Normaliser::choose_method() {
  static const Layout kMethodQuestion[] = {
      Layout("(/13x,'It is time to compute the age class anomalies.')"),
      Layout("(13x,'You may choose ONE of two options.')"),
      Layout("(/13x,'If you ONLY want the MEAN removed from')"),
      Layout("(13x,'each age class, enter [1].')"),
      Layout("(/13x,'If you ALSO want the standard deviation')"),
      Layout("(13x,'scaled to one, enter  [2].')"),
      Layout("(13x,'Enter [1 or 2] :    ',$)"),
  };
  static const Layout kInvalid("(/13x,'Invalid Entry, try again.')");
  static const Layout kTryAgain("(/1x,'Hit RETURN to try again ',$)");
  for (;;) {
    write_lines(io_, kMethodQuestion);
    int answer = 0;
    // A read error asks the whole question again without the invalid-entry message.
    if (io_.read_list(kConsole, {In(answer)}, Branch::error) != ReadStatus::ok) continue;
    // Any integer is cast first; only 1 and 2 match a method, and every other value is refused
    // below.
    const auto method = static_cast<NormalisationMethod>(answer);
    if (method == NormalisationMethod::mean_removed || method == NormalisationMethod::mean_removed_and_scaled) {
      return method;
    }
    io_.write(kConsole, kInvalid, {});
    if (!earlier()) wait_for_answer(io_, kTryAgain);
  }
}

[[noreturn]] void Normaliser::window_stop(int c, int j1, int j2) {
  static const Layout kMajor("(1x,' Major error1 in gralvoplot3, bye')");
  static const Layout kWindow("(13x,'icl,j1,j2: ',3i4)");
  // The earlier release pauses first and names the window after the pause.
  if (earlier()) stop_run(io_, kWindow, {c, j1, j2}, StopClosing::pause_before_message(StopPause::window));
  io_.write(kConsole, kMajor, {});
  stop_run(io_, kWindow, {c, j1, j2}, StopClosing::wait(TerminatePrompt::terminate));
}

// Divides the first n values of a curve or cloud by a standard deviation. A
// deviation of 0 (all values of the window equal) leaves them unscaled.
template <typename Value>
void scale(int n, float sd, Value&& value) {
  if (sd == 0.0f) return;
  for (int i = 1; i <= n; ++i) value(i) /= sd;
}

// The curve of class c. False when the class is skipped (no points in the
// period), so that its cloud is not examined either.
bool Normaliser::normalise_curve(int c, NormalisationMethod method) {
  static const Layout kStartsAfter("(/13x,'spline ',i4,' has no points in the common period')");
  static const Layout kEndsBefore("(/13x,'spline ',i4,' has no points in the common period.')");
  static const Layout kCloudCannot("(13x,'and so the cloud cannot.')");
  static const Layout kNotPlotted("(13x,'this age class will not be plotted.')");
  static const Layout kWindow("(1x,'j1&2: ',2i5)");
  static const Layout kMean("(1x,'index= ',i4,' ysmu= ',f8.5)");
  static const Layout kDeviation("(1x,'index= ',i4,' yssd= ',f8.5)");
  static const Layout kTooFew("(/13x,'spline ',i4,' has too few points in the common period')");
  static const Layout kForDeviation("(13x,'for a standard deviation to be computed.')");

  // The 0.1 margins make the period inclusive of its end years when curve years are stored as
  // inexact floats.
  const float lo = cfirst_ - 0.1f;
  const float hi = clast_ + 0.1f;
  const int n_points = points(c);
  // A class without a curve counts as a curve that starts after the period.
  const float t0 = n_points >= 1 ? rdata_.curve_year(c, 1) : hi;
  const float tn = n_points >= 1 ? rdata_.curve_year(c, n_points) : hi;
  if (n_points < 1 || t0 > hi || tn < lo) {
    const Layout& first = (n_points < 1 || t0 > hi) ? kStartsAfter : kEndsBefore;
    for (const int unit : {kConsole, report_}) {
      io_.write(unit, first, {c});
      io_.write(unit, kCloudCannot, {});
      io_.write(unit, kNotPlotted, {});
    }
    hit_return(io_, ReturnPrompt::indented);
    return false;
  }

  // The window assumes one curve point per year. Example: a curve from 1900 with cfirst 1910 gives
  // j1 = 10 + 1 = 11, the point for 1910.
  const int j1 = t0 < lo ? nearest_int_held(cfirst_ - t0) + 1 : 1;
  // Example: a curve of 101 points ending in 2000 with clast 1990 gives j2 = 101 - 10 = 91. The
  // window then holds n = 81 points, 1910–1990.
  const int j2 = tn > hi ? n_points - nearest_int_held(tn - clast_) : n_points;
  // An empty window after the checks above cannot be recovered and ends the run.
  if (j1 > j2) window_stop(c, j1, j2);
  io_.write(report_, kWindow, {j1, j2});

  const int n = j2 - j1 + 1;
  // The window values are copied to the 1-based fit_y buffer, because amstds works on a contiguous
  // array of n values.
  for (int j = j1; j <= j2; ++j) rdata_.fit_y(j - j1 + 1) = rdata_.curve_value(c, j);
  float ysmu = 0.0f;
  float yssd = 0.0f;
  amstds(io_, release_, mxn_, n, rdata_.fit_y.data(), ysmu, yssd, kStatsMean);
  io_.write(report_, kMean, {c, ysmu});
  // The mean of the window is removed from every point of the curve, including those outside the
  // period.
  for (int i = 1; i <= n_points; ++i) rdata_.curve_value(c, i) -= ysmu;
  if (method != NormalisationMethod::mean_removed_and_scaled) return true;

  // At this point the curve is already mean-removed. Returning false leaves it that way and leaves
  // its cloud unexamined.
  if (n < 2) {
    for (const int unit : {kConsole, report_}) {
      io_.write(unit, kTooFew, {c});
      io_.write(unit, kForDeviation, {});
      io_.write(unit, kNotPlotted, {});
    }
    return false;
  }
  // The deviation is computed from the same n window values in fit_y that gave the mean.
  amstds(io_, release_, mxn_, n, rdata_.fit_y.data(), ysmu, yssd, kStatsDeviation);
  io_.write(report_, kDeviation, {c, yssd});
  scale(n_points, yssd, [&](int i) -> float& { return rdata_.curve_value(c, i); });
  return true;
}

// The cloud of class c: the points strictly inside the period give the mean
// (and deviation) applied to the whole cloud.
void Normaliser::normalise_cloud(int c, NormalisationMethod method) {
  static const Layout kNoPoints("(/13x,'cloud ',i4,' has no points in the common period.')");
  static const Layout kNotPlotted("(13x,'this cloud will not be plotted.')");
  static const Layout kMean("(1x,'index= ',i4,' ycmu= ',f8.5)");
  static const Layout kDeviation("(1x,'index= ',i4,' ycsd= ',f8.5)");
  static const Layout kTooFew("(/13x,'cloud ',i4,' has too few points in the common period')");
  static const Layout kForDeviation("(13x,'for a standard deviation to be computed.')");

  // Unlike the curve window, the cloud test below is strict and has no 0.1 margin. A dot dated
  // exactly on an end year of the period is not counted.
  const int n_dots = dots(c);
  int k = 0;
  for (int m = 1; m <= n_dots; ++m) {
    const float year = rdata_.cloud_year(c, m);
    // The k dots inside the period are packed into fit_y from index 1, overwriting the curve
    // window copied there for this class.
    if (cfirst_ < year && year < clast_) rdata_.fit_y(++k) = rdata_.cloud_value(c, m);
  }
  if (k == 0) {
    for (const int unit : {kConsole, report_}) {
      io_.write(unit, kNoPoints, {c});
      io_.write(unit, kNotPlotted, {});
    }
    return;
  }
  float ycmu = 0.0f;
  float ycsd = 0.0f;
  amstds(io_, release_, mxn_, k, rdata_.fit_y.data(), ycmu, ycsd, kStatsMean);
  io_.write(report_, kMean, {c, ycmu});
  // As with the curve, the mean is removed from every dot, not only from the k inside the period.
  for (int m = 1; m <= n_dots; ++m) rdata_.cloud_value(c, m) -= ycmu;
  if (method != NormalisationMethod::mean_removed_and_scaled) return;

  // With one dot in the period the cloud stays mean-removed but unscaled, while its curve has been
  // scaled.
  if (k < 2) {
    for (const int unit : {kConsole, report_}) {
      io_.write(unit, kTooFew, {c});
      io_.write(unit, kForDeviation, {});
      io_.write(unit, kNotPlotted, {});
    }
    return;
  }
  amstds(io_, release_, mxn_, k, rdata_.fit_y.data(), ycmu, ycsd, kStatsDeviation);
  io_.write(report_, kDeviation, {c, ycsd});
  scale(n_dots, ycsd, [&](int m) -> float& { return rdata_.cloud_value(c, m); });
}

void Normaliser::normalise_curve_and_cloud(int c, NormalisationMethod method) {
  // A skipped curve leaves its cloud untouched, so the cloud keeps its original values.
  if (normalise_curve(c, method)) normalise_cloud(c, method);
}

int Normaliser::run(int mxnc) {
  static const Layout kHeading("(1x,'(Normalization ***************')");
  static const Layout kUserPeriod("(/1x,'User Define common period ')");
  static const Layout kPeriod("(2x,'cp: ',2i5)");
  static const Layout kByMean("(1x,'Normalization by MEAN removal')");
  static const Layout kByMeanAndDeviation("(1x,'Normalization by MEAN removal AND scaled STD ')");

  io_.write(report_, kHeading, {});
  check_capacities(mxnc);
  // Without a single class curve there is no common period to offer.
  if (!find_spans()) return kDeclined;

  bool typed = false;
  // The method is asked for only after a period has been settled. A declined period leaves every
  // curve and cloud unchanged.
  if (!choose_period(typed)) return kDeclined;
  const NormalisationMethod method = choose_method();
  // The typed flag only adds a report line; the period written next is the one used, whether typed
  // or found.
  if (typed) io_.write(report_, kUserPeriod, {});
  io_.write(report_, kPeriod, {nearest_int_held(cfirst_), nearest_int_held(clast_)});
  io_.write(report_, method == NormalisationMethod::mean_removed ? kByMean : kByMeanAndDeviation, {});

  // Classes are processed independently, so a skipped class does not stop the ones after it.
  for (int c = 1; c <= table_.nclass; ++c) normalise_curve_and_cloud(c, method);
  return kNormalised;
}

}  // namespace

// Runs one normalisation with the given capacities and report unit; the status is kNormalised or
// kDeclined.
int gralvoplt3(Records& io, Release release, int mxnc, int mxn, int report_unit, AgeClassPlanes& rdata,
               AgeClassTable& table) {
  Normaliser normaliser(io, release, mxn, report_unit, rdata, table);
  return normaliser.run(mxnc);
}

// Passes the system capacities and the standard report unit to the general overload.
int gralvoplt3(Records& io, Release release, AgeClassPlanes& rdata, AgeClassTable& table) {
  return gralvoplt3(io, release, kMaxAgeClasses, kMaxPoints, kReportUnit, rdata, table);
}

}  // namespace gralvo
