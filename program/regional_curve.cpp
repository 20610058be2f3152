/*
 * Regional curve standardisation over every series in the store. Widths are summed and averaged by
 * cambial age, and spline_.cgcv1 fits a curve of the chosen bandwidth through those means. Each
 * width is then replaced by its ratio to the curve at its age. The state's x, spl and work arrays
 * serve as scratch and are overwritten. check_curve must follow every fit, since the ratios divide
 * by the curve; a failing check either returns to the bandwidth question or ends the run with
 * false.
 */
#include "program/regional_curve.hpp"
#include "model/bandwidth_rule.hpp"
#include "model/limit_stops.hpp"
#include "records/console_dialogue.hpp"

#include <vector>

#include "dialogue/load_summary.hpp"
#include "dialogue/pith_offsets.hpp"
#include "dialogue/spline_loading.hpp"

namespace gralvo {

namespace {

bool ask_true_false(Records& io, std::initializer_list<const Layout*> lines) {
  write_lines(io, lines);
  return read_logical(io);
}

void save_curve(Records& io, const LoadState& st, const float* mean_curve, int n) {
  static const Layout kTitle("(1x'Gralvo RCS output.  Input File : ',a)");
  static const Layout kHeader("(1x,' AGE     MEAN    RG-curve')");
  static const Layout kRow("(1x,i4,2x,f8.3,2x,f8.3)");
  io.open(kCurveUnit, "GralvoRCS_out", {FileStatus::unknown, false, 0});
  io.write(kCurveUnit, kTitle, {st.raw_file_name});
  io.write(kCurveUnit, kHeader, {});
  // One row per age of the span: with agemin 3, row j = 1 shows age 3 with mean_curve_[0] and
  // rcs_curve[0].
  for (int j = 1; j <= n; ++j) io.write(kCurveUnit, kRow, {st.agemin + j - 1, mean_curve[j - 1], st.rcs_curve[j - 1]});
  io.close(kCurveUnit);
}

}  // namespace

RegionalCurve::CurveCheck RegionalCurve::check_curve(Records& io, const LoadState& st, int n) {
  // Ages with rings where the curve is 0 or below, and among them those where
  // the mean width is 0 or below as well.
  std::vector<Out> ages, hopeless;
  for (int j = 1; j <= n; ++j) {
    const int age = st.agemin + j - 1;
    // The ring count is indexed by the age itself, while both curves are indexed from agemin. The
    // negated comparisons also treat a NaN curve or mean as not above 0.
    if (rings_at_age_[age] > 0.0f && !(st.rcs_curve[j - 1] > 0.0f)) {
      ages.emplace_back(age);
      if (!(mean_curve_[j - 1] > 0.0f)) hopeless.emplace_back(age);
    }
  }
  if (ages.empty()) return CurveCheck::positive;
  static const Layout kAges("(13x,10i6)");
  // A hopeless age outranks the others. Only then is the report file written as well, and the
  // caller stops instead of asking for another bandwidth.
  if (!hopeless.empty()) {
    static const Layout k1("(/13x,'The mean ring width itself is 0 or below at ',i5,' cambial')");
    static const Layout k2("(13x,'ages that carry rings, and so is the curve: no RCS index')");
    static const Layout k3("(13x,'can be formed there. Cambial ages:')");
    static const Layout k4("(13x,'Please choose another variable.')");
    static const Layout kReport1("(/1x,'RCS indices not formed: the mean ring width and the curve')");
    static const Layout kReport2("(1x,'are 0 or below at ',i5,' cambial ages that carry rings:')");
    static const Layout kReportAges("(1x,10i6)");
    const int count = static_cast<int>(hopeless.size());
    io.write(kConsole, k1, {count});
    write_lines(io, {&k2, &k3});
    io.write(kConsole, kAges, hopeless);
    io.write(kConsole, k4, {});
    io.write(kReportUnit, kReport1, {});
    io.write(kReportUnit, kReport2, {count});
    io.write(kReportUnit, kReportAges, hopeless);
    return CurveCheck::hopeless;
  }
  static const Layout k1("(/13x,'The curve is 0 or below at ',i5,' cambial ages that carry rings,')");
  static const Layout k2("(13x,'so no index can be formed there. Cambial ages:')");
  static const Layout k3("(13x,'Please choose another bandwidth.')");
  io.write(kConsole, k1, {static_cast<int>(ages.size())});
  io.write(kConsole, k2, {});
  io.write(kConsole, kAges, ages);
  io.write(kConsole, k3, {});
  return CurveCheck::refit;
}

bool RegionalCurve::gralvorcs(Records& io, Release release, SeriesStore& store, LoadState& st,
                              const std::function<void()>& show) {
  // Aliases into the state's work arrays, each indexed by age - 1; age_sum is reused after the
  // loop to hold the curve by age.
  float* age_mean = st.x.data();     // element a-1 for age a
  float* age_sum = st.spl.data();    // element a-1 for age a; later the curve by age
  float* age_count = st.work.data();
  bool recalculate = false;
  const int n = st.agemax - st.agemin + 1;
  for (int i = 0; i < kMaxRings; ++i) age_sum[i] = age_count[i] = 0.0f;
  mean_curve_.fill(0.0f);
  st.rcs_curve.fill(0.0f);
  rings_at_age_.fill(0.0f);

  for (int k = 1; k <= st.series_count; ++k) {
    const SeriesRecord& r = store.record(k);
    for (int pos = r.first_index; pos <= r.last_index; ++pos) {
      // A ring's cambial age is its series' first age plus its offset from first_index: with
      // first_age 5 and first_index 10, position 12 is age 7 and adds to age_sum[6].
      const int age = r.first_age + (pos - r.first_index);
      age_sum[age - 1] += store.value(k, pos);
      age_count[age - 1] += 1.0f;
    }
  }
  for (int age = st.agemin; age <= st.agemax; ++age) {
    // An age with no rings gets a mean of 0 rather than a division by zero.
    age_mean[age - 1] = age_count[age - 1] != 0.0f ? age_sum[age - 1] / age_count[age - 1] : 0.0f;
    rings_at_age_[age] = age_count[age - 1];
  }

  static const Layout kMenu[] = {
      Layout("(//13x,'________ RCS spline detrending menu ________')"),
      Layout("(/13x,'Enter an integer [jdt] for the bandwidth.')"),
      Layout("(13x,'if jdt is < 0, bandwidth = (-jdt/100)*n.')"),
      Layout("(13x,'if jdt is > 1, bandwidth = jdt.')"),
      Layout("(13x,'if jdt is = 0, minimum-gcv bandwidth')"),
      Layout("(13x,'               is computed by program.')"),
      Layout("(13x,'______________________________________________')"),
      Layout("(/13x,'Enter spline parameter           : ',$)"),
  };
  static const Layout kRecalc1("(//13x,'Do you want to recalculate the mean Regional Growth Curve?')");
  static const Layout kTrueFalse("(13x,'Enter [T]rue or [F]alse > ',$)");
  for (;;) {
    write_lines(io, kMenu);
    io.read_list(kConsole, {st.jdt});
    st.spline_bandwidth = bandwidth_from_rule(st.jdt, n);
    // jdt = 0 asks for the minimum-GCV bandwidth and is exempt from the floor of 2 years.
    if (st.jdt != 0 && st.spline_bandwidth < 2) {
      static const Layout k1("(/13x,'The spline bandwidth must be >= 2 years.')");
      static const Layout k2("(13x,'It will be set to 2.')");
      io.write(kConsole, k1, {});
      io.write(kConsole, k2, {});
      st.spline_bandwidth = 2;
    }
    // age_count is passed to cgcv1 below, and both arrays are cleared before every fit.
    for (int i = 0; i < kMaxRings; ++i) age_sum[i] = age_count[i] = 0.0f;
    // Means are copied into mean_curve_ only on the first pass: element j - 1 takes
    // age_mean[agemin + j - 2], the mean at age agemin + j - 1. Later passes use mean_curve_ as it
    // stands, since age_mean is cleared just after.
    if (!recalculate) {
      for (int j = 1; j <= n; ++j) mean_curve_[j - 1] = age_mean[st.agemin + j - 2];
    }
    for (int age = st.agemin; age <= st.agemax; ++age) age_mean[age - 1] = 0.0f;

    float variance = -1.0f;
    spline_.cgcv1(io, release, kMaxRings, n, mean_curve_.data(), st.rcs_curve.data(), st.spline_bandwidth,
                  variance, age_count);

    st.ivar = 4;
    st.menu_option = 1;
    show();
    // Indices need a positive curve wherever there are rings: otherwise
    // tell the user where it fails and ask for another bandwidth.
    const CurveCheck check = check_curve(io, st, n);
    // Returning here leaves every store entry untouched, so the raw widths remain.
    if (check == CurveCheck::hopeless) return false;
    // A refit goes back to the bandwidth menu with recalculate set, so the means are not copied
    // again.
    if (check == CurveCheck::refit) {
      recalculate = true;
      continue;
    }
    recalculate = ask_true_false(io, {&kRecalc1, &kTrueFalse});
    if (!recalculate) break;
  }

  static const Layout kSave1("(//13x,'Do you want to save the current RCS mean and spline fit')");
  static const Layout kSave2("(13x,'data ?')");
  if (ask_true_false(io, {&kSave1, &kSave2, &kTrueFalse})) save_curve(io, st, mean_curve_.data(), n);

  // st.spl now holds the curve by age: with agemin 3, age_sum[2] gets rcs_curve[0], the curve at
  // age 3.
  for (int j = 1; j <= n; ++j) age_sum[st.agemin + j - 2] = st.rcs_curve[j - 1];

  st.ymax = -9999.0f;
  st.ymin = 1000.0f;
  for (int k = 1; k <= st.series_count; ++k) {
    const SeriesRecord& r = store.record(k);
    for (int pos = r.first_index; pos <= r.last_index; ++pos) {
      const int age = r.first_age + (pos - r.first_index);
      // The divisor is above 0 here because the last check passed at every age with rings. A width
      // of 1.2 at an age where the curve is 0.8 becomes 1.5.
      const float ratio = store.value(k, pos) / age_sum[age - 1];
      if (st.ymin > ratio) st.ymin = ratio;
      if (ratio > st.ymax) st.ymax = ratio;
      // Each index is encoded with its series' unit_divisor and must fit the store before it
      // replaces the width at that position.
      const std::int64_t entry = encode_value(ratio, r.unit_divisor);
      if (!store.holds(entry)) value_store_violation(io, store, k, "an index", entry);
      store.set_entry(pos, static_cast<std::int32_t>(entry));
    }
  }

  st.ivar = 3;
  show();
  return true;
}

}  // namespace gralvo
