#include "program/rcs_conversation.hpp"

#include <span>
#include <vector>

#include "model/modes.hpp"
#include "model/units.hpp"
#include "records/console_dialogue.hpp"

namespace gralvo {

namespace {

// Writes the question's lines and "Enter [T]rue or [F]alse > ", and reads the
// answer.
bool ask_true_false(Records& io, std::span<const Layout> question) {
  static const Layout kTrueFalse("(13x,'Enter [T]rue or [F]alse > ',$)");
  write_lines(io, question);
  io.write(kConsole, kTrueFalse, {});
  return read_logical(io);
}

std::vector<Out> as_items(const std::vector<int>& ages) { return {ages.begin(), ages.end()}; }

// Asks for jdt and sets the bandwidth of the next fit, raised to the least
// there is with a word to the user.
void ask_bandwidth(Records& io, const RegionalCurveFit& fit, LoadState& st) {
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
  static const Layout kBandwidthRaised[] = {
      Layout("(/13x,'The spline bandwidth must be >= 2 years.')"),
      Layout("(13x,'It will be set to 2.')"),
  };
  write_lines(io, kMenu);
  io.read_list(kConsole, {st.jdt});
  const CurveBandwidth bw = fit.bandwidth(st.jdt);
  if (bw.raised) write_lines(io, kBandwidthRaised);
  st.spline_bandwidth = bw.value;
}

// Tells the user where the curve leaves rings without an index; when the
// means themselves are 0 or below there, the report file says so as well.
void report_curve_fault(Records& io, const CurveCheck& check) {
  static const Layout kAges("(13x,10i6)");
  if (check.hopeless()) {
    // The first line takes the count of ages; the ages follow the list.
    static const Layout kMeanNotPositive("(/13x,'The mean ring width itself is 0 or below at ',i5,' cambial')");
    static const Layout kNoIndexAtTheseAges[] = {
        Layout("(13x,'ages that carry rings, and so is the curve: no RCS index')"),
        Layout("(13x,'can be formed there. Cambial ages:')"),
    };
    static const Layout kChooseAnotherVariable("(13x,'Please choose another variable.')");
    static const Layout kReportNotFormed("(/1x,'RCS indices not formed: the mean ring width and the curve')");
    static const Layout kReportAgeCount("(1x,'are 0 or below at ',i5,' cambial ages that carry rings:')");
    static const Layout kReportAges("(1x,10i6)");
    const int count = static_cast<int>(check.mean_ages.size());
    const std::vector<Out> ages = as_items(check.mean_ages);
    io.write(kConsole, kMeanNotPositive, {count});
    write_lines(io, kNoIndexAtTheseAges);
    io.write(kConsole, kAges, ages);
    io.write(kConsole, kChooseAnotherVariable, {});
    io.write(kReportUnit, kReportNotFormed, {});
    io.write(kReportUnit, kReportAgeCount, {count});
    io.write(kReportUnit, kReportAges, ages);
    return;
  }
  static const Layout kCurveNotPositive("(/13x,'The curve is 0 or below at ',i5,' cambial ages that carry rings,')");
  static const Layout kNoIndexThere("(13x,'so no index can be formed there. Cambial ages:')");
  static const Layout kChooseAnotherBandwidth("(13x,'Please choose another bandwidth.')");
  io.write(kConsole, kCurveNotPositive, {static_cast<int>(check.ages.size())});
  io.write(kConsole, kNoIndexThere, {});
  io.write(kConsole, kAges, as_items(check.ages));
  io.write(kConsole, kChooseAnotherBandwidth, {});
}

void save_curve(Records& io, const LoadState& st, std::span<const float> means) {
  static const Layout kTitle("(1x'Gralvo RCS output.  Input File : ',a)");
  static const Layout kHeader("(1x,' AGE     MEAN    RG-curve')");
  static const Layout kRow("(1x,i4,2x,f8.3,2x,f8.3)");
  if (!start_save(io, kCurveUnit, "GralvoRCS_out")) return;
  io.write(kCurveUnit, kTitle, {st.raw_file_name});
  io.write(kCurveUnit, kHeader, {});
  for (std::size_t j = 0; j < means.size(); ++j) {
    io.write(kCurveUnit, kRow, {st.agemin + static_cast<int>(j), means[j], st.rcs_curve[j]});
  }
  finish_save(io, kCurveUnit);
}

}  // namespace

bool RcsConversation::gralvorcs(Records& io, Release release, SeriesStore& store, LoadState& st,
                              const std::function<void()>& show) {
  fit_.take_means(store, st);

  static const Layout kRecalculate("(//13x,'Do you want to recalculate the mean Regional Growth Curve?')");
  for (;;) {
    ask_bandwidth(io, fit_, st);
    fit_.fit(io, release, st);

    st.ivar = kWidthsWithCurve;
    st.menu_option = kByCambialAge;
    show();
    // Indices need a positive curve wherever there are rings: otherwise
    // tell the user where it fails and ask for another bandwidth.
    const CurveCheck check = fit_.check(st);
    if (!check.positive()) {
      report_curve_fault(io, check);
      if (check.hopeless()) return false;
      continue;
    }
    if (!ask_true_false(io, {&kRecalculate, 1})) break;
  }

  static const Layout kSaveQuestion[] = {
      Layout("(//13x,'Do you want to save the current RCS mean and spline fit')"),
      Layout("(13x,'data ?')"),
  };
  if (ask_true_false(io, kSaveQuestion)) save_curve(io, st, fit_.means());

  fit_.form_indices(io, store, st);
  st.ivar = kRcsIndices;
  show();
  return true;
}

}  // namespace gralvo
