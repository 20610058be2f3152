/*
 * Runs the console dialogue that defines the age classes for the dot clouds and their spline
 * bandwidths, then writes the accepted table to the report file. run sets the order: define lets
 * the user pick random, automatic or manual classes and repeats until one mode yields a table.
 * spline_options then fills a jdt for each class, and confirm either accepts the table or sends
 * the user back to redefine the classes or to the spline options alone. The automatic and manual
 * paths set automode_, which report uses with the returned mode to choose its heading; class
 * number c is held at index c-1.
 */
#include "displays/class_dialogs.hpp"
#include "records/console_dialogue.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "displays/plot_style.hpp"
#include "displays/random_classes.hpp"
#include "model/units.hpp"

namespace gralvo {

namespace {

// Function-local statics build each shared layout once, on first use, and every dialogue below
// reuses it.
const Layout& warning_heading() {
  static const Layout kWarning("(/13x,'* WARNING *')");
  return kWarning;
}

const Layout& confirm_heading() {
  static const Layout kConfirm("(/13x,'Confirm Age Class Definitions :',)");
  return kConfirm;
}

const Layout& is_this_ok() {
  static const Layout kOk("(/13x, 'Is this ok? [t]rue or [f]alse : ',$)");
  return kOk;
}

// Shared by the automatic and manual counts when the user asks for more than kMaxAgeClasses
// classes.
void too_many_classes(Records& io) {
  static const Layout kGreater("(13x,'Classnum is greater than ',i4)");
  io.write(kConsole, warning_heading(), {});
  io.write(kConsole, kGreater, {kMaxAgeClasses});
  hit_return(io, ReturnPrompt::plain);
}

}  // namespace

ClassDialogs::ClassDialogs(Records& io, Release release, RandomStream& random)
    : io_(io), release_(release), random_(random) {}

// write_heading only decides the report-file heading; the age range and the mode help always go to
// the console.
void ClassDialogs::explain(const ClassDialogInputs& in, bool write_heading) {
  static const Layout kHeading("(//1x,'Dot-Cloud Construction *********************')");
  static const Layout kHeading24("(/1x,'Dot-Cloud Construction *********************')");
  static const Layout kAgeRange("(/13x,'The age class distributions for this data set range')");
  static const Layout kAgeRange24("(//13x,'The age class distributions for this data set range')");
  static const Layout kFromTo("(13x,'from ',i2,' to ',i4,'. ')");
  static const Layout kModeHelp[] = {
      Layout("(/13x'To define the number of age classes and their sizes for  ')"),
      Layout("(13x,'dotting you may choose one of three modes,')"),
      Layout("(/13x,'[r]andom',/13x,'[a]utomatic',/13x,'[m]anual.')"),
      Layout("(/13x,'Using the RANDOM mode you need to enter: ')"),
      Layout("(/13x,'[1] the start age of the youngest age class,')"),
      Layout("(13x,'[2] the stop age of the oldest age class,')"),
      Layout("(13x,'[3] the number of random age classes to create.')"),
      Layout("(13x,'[4] a random number seed.')"),
      Layout("(/13x,'Using the AUTOMATIC mode you need to enter: ')"),
      Layout("(/13x,'[1] the start age of the youngest age class,')"),
      Layout("(13x,'[2] the stop age of the youngest age class,')"),
      Layout("(13x,'  {all the classes will have this same size.}')"),
      Layout("(13x,'[3] the increment between all classes starting age.')"),
      Layout("(13x,'[4] the age to stop defining age classes.')"),
      Layout("(13x,'    (this will depend on the data sample.')"),
      Layout("(13x,'     depth all dot clouds must have more  ')"),
      Layout("(13x,'     than 3 data point to fit a spline)')"),
      Layout("(/13x,'Using the MANUAL mode you will need to enter:')"),
      Layout("(/13x,'[1] the number of age classes you wish to plot.')"),
      Layout("(13x,'[2] the start age and the stop age of each age class.')"),
      Layout("(/13x,'Select the mode to define your age classes.')"),
      Layout("(/13x,'Enter either [r]andom [a]utomatic or [m]anual  :  ',$)"),
  };

  const bool earlier = is_gralvo24(release_);
  if (write_heading) io_.write(kReportUnit, earlier ? kHeading24 : kHeading, {});
  io_.write(kConsole, earlier ? kAgeRange24 : kAgeRange, {});
  io_.write(kConsole, kFromTo, {in.agemin, in.agemax});
  write_lines(io_, kModeHelp);
}

// Loops until a mode returns a table. A rejected automatic table repeats the menu, with the report
// heading only on later releases. A bad letter repeats the menu with the heading.
ClassDialogs::Mode ClassDialogs::define(AgeClassTable& table, const ClassDialogInputs& in, bool write_heading) {
  static const Layout kWrongMode[] = {
      Layout("(//13x,'* WARNING *')"),
      Layout("(13x,'You must enter an r or a or m')"),
  };
  const bool earlier = is_gralvo24(release_);
  for (;;) {
    explain(in, write_heading);
    switch (read_letter(io_)) {
      case 'a':
      case 'A':
        if (automatic(table, in)) return Mode::automatic;
        write_heading = !earlier;
        break;
      case 'm':
      case 'M': {
        // The earlier release keeps the manual mode after a rejected table.
        bool confirmed = manual(table, in);
        while (!confirmed && earlier) confirmed = manual(table, in);
        // On later releases one rejection returns to the mode menu, with the heading.
        if (confirmed) return Mode::manual;
        write_heading = true;
        break;
      }
      case 'r':
      case 'R':
        // The random mode returns at once, with no confirmation here. table.size is not among the
        // arguments; report works out each length from start and stop.
        gralvoparti(io_, release_, random_, kMaxAgeClasses, in.agemin, in.agemax, table.start, table.stop,
                    table.nclass);
        return Mode::random;
      default:
        write_lines(io_, kWrongMode);
        hit_return(io_, ReturnPrompt::plain);
        write_heading = true;
        break;
    }
  }
}

namespace {

// The first class, typed by its start and stop ages, and the increment
// between the start ages of the automatic classes.
struct EvenClasses {
  int first_start = 0;
  int first_stop = 0;
  // fill_even_classes also stores this as the size of every class.
  int increment = 0;
};

// Why the automatic mode cannot be used: no age has 3 or more series, so no
// increment from 1 to the depth limit exists and its question could never be
// answered.
void no_automatic_depth(Records& io) {
  static const Layout kNoDepth[] = {
      Layout("(13x,'Automatic age classes need 3 or more series at an')"),
      Layout("(13x,'age, and no age of this data set has that many.')"),
      Layout("(13x,'Choose the random or the manual mode.')"),
  };
  io.write(kConsole, warning_heading(), {});
  write_lines(io, kNoDepth);
  hit_return(io, ReturnPrompt::plain);
}

// The increment, asked until it is readable and from 1 to depth.
int read_increment(Records& io, int depth) {
  static const Layout kIncrement("(/13x,'Enter the age increment                     : ',$)");
  static const Layout kIncrementRange("(/13x,'You must enter a value between 1 and ',i4)");
  static const Layout kAnswer("(i4)");
  int increment = 0;
  for (;;) {
    io.write(kConsole, kIncrement, {});
    // An unreadable answer and one outside 1 to depth both show the range message and ask again.
    if (io.read(kConsole, kAnswer, {In(increment)}, Branch::error) == ReadStatus::ok && increment >= 1 &&
        increment <= depth) {
      return increment;
    }
    hit_return(io, ReturnPrompt::plain, kIncrementRange, {depth});
  }
}

// The terminal age, asked until it is readable and at most depth.
int read_terminal(Records& io, int depth, const EvenClasses& e) {
  static const Layout kTerminal("(/13x,'Enter the terminal age limit. (must be < ',i4,') : ',$)");
  static const Layout kTerminalRange("(/13x,'You must enter a value between ',i4,' and ',i4)");
  static const Layout kAnswer("(i4)");
  int terminal = 0;
  for (;;) {
    io.write(kConsole, kTerminal, {depth});
    if (io.read(kConsole, kAnswer, {In(terminal)}, Branch::error) == ReadStatus::ok && terminal <= depth) {
      return terminal;
    }
    // No lower bound is enforced: a terminal age below the first stop age
    // gives one class or none through the count. The message's first
    // number is the start age plus the stop age less one, as it always was.
    hit_return(io, ReturnPrompt::plain, kTerminalRange, {e.first_start + e.first_stop - 1, depth});
  }
}

// The first class, the increment and the terminal age, asked again from the
// first class on until their count of classes is from 0 to kMaxAgeClasses.
// nclass holds each count as it is worked out.
EvenClasses read_even_classes(Records& io, const ClassDialogInputs& in, int& nclass) {
  static const Layout kStart("(/13x,'Enter the start age in the range [',i4,',',i4,']: ',$)");
  static const Layout kStop("(13x,'Enter the stop age in the range  [',i4,',',i4,']: ',$)");
  static const Layout kStopBelowStart[] = {
      Layout("(/13x,'* WARNING * ')"),
      Layout("(13x,'STOP age may not be less then the START age.')"),
  };
  static const Layout kReenter("(/13x,'Hit RETURN to re-enter stop and start ages : ',$)");
  static const Layout kNegative("(13x,'Classnum is negative.')");
  // depth is the largest age limit for which 3 or more series remain, as no_automatic_depth's
  // message has it; automatic has already checked that it is at least 1.
  const int depth = in.max_age_depth3;
  EvenClasses e;
  for (;;) {
    io.write(kConsole, kStart, {in.agemin, in.agemax});
    e.first_start = read_i4(io);
    io.write(kConsole, kStop, {e.first_start, in.agemax});
    e.first_stop = read_i4(io);
    // A stop age below the start age restarts the whole question, beginning with the start age.
    if (e.first_stop < e.first_start) {
      write_lines(io, kStopBelowStart);
      wait_for_answer(io, kReenter);
      continue;
    }
    e.increment = read_increment(io, depth);
    const int terminal = read_terminal(io, depth, e);
    // Integer division truncates toward zero. With stop 19 and increment 10: terminal 100 gives
    // 81/10+1 = 9 classes, terminal 15 gives -4/10+1 = 1, terminal 5 gives -14/10+1 = 0, and
    // terminal -20 gives -39/10+1 = -2, which is rejected below.
    nclass = (terminal - e.first_stop) / e.increment + 1;
    // nclass already holds the rejected count when the questions start again.
    if (nclass < 0) {
      io.write(kConsole, warning_heading(), {});
      io.write(kConsole, kNegative, {});
      hit_return(io, ReturnPrompt::plain);
      continue;
    }
    if (nclass > kMaxAgeClasses) {
      too_many_classes(io);
      continue;
    }
    return e;
  }
}

// Classes of one size whose start ages follow each other by the increment.
void fill_even_classes(AgeClassTable& table, const EvenClasses& e) {
  // Each class keeps the first class's length and starts increment years after the one before, so
  // the classes overlap when the increment is shorter. A first class of 10 to 19 with increment 5
  // gives 15 to 24 and 20 to 29, each with size 5.
  table.start[0] = e.first_start;
  table.stop[0] = e.first_stop;
  table.size[0] = e.increment;
  for (int c = 2; c <= table.nclass; ++c) {
    table.start[c - 1] = table.start[c - 2] + e.increment;
    table.stop[c - 1] = table.stop[c - 2] + e.increment;
    table.size[c - 1] = e.increment;
  }
}

// Shows the count, the first start age, the last end age and the increment,
// and reads the user's yes or no.
bool confirm_even_classes(Records& io, Release release, const AgeClassTable& table, int increment) {
  static const Layout kNumber("(//13x,'Number of age classes = ',i4)");
  static const Layout kInitial("(/13x, 'Initial start age     = ',i4)");
  static const Layout kFinal("(13x,  'Final end age         = ',i4)");
  static const Layout kIncrementIs("(13x,  'Increment             = ',i4)");
  // Later releases add the confirm heading; the 24 release starts with the count.
  if (!is_gralvo24(release)) io.write(kConsole, confirm_heading(), {});
  io.write(kConsole, kNumber, {table.nclass});
  io.write(kConsole, kInitial, {table.start[0]});
  // Without classes the end age shown is that of the first class as typed.
  io.write(kConsole, kFinal, {table.stop[std::max(table.nclass, 1) - 1]});
  io.write(kConsole, kIncrementIs, {increment});
  io.write(kConsole, is_this_ok(), {});
  return read_logical(io);
}

}  // namespace

// This is checked before anything is asked, so a data set with no depth-3 age returns false and
// define shows its menu again.
bool ClassDialogs::automatic(AgeClassTable& table, const ClassDialogInputs& in) {
  if (in.max_age_depth3 < 1) {
    no_automatic_depth(io_);
    return false;
  }
  // automode_ is set even if the table is then rejected; report reads it only after a table is
  // accepted.
  automode_ = true;
  const EvenClasses classes = read_even_classes(io_, in, table.nclass);
  fill_even_classes(table, classes);
  return confirm_even_classes(io_, release_, table, classes.increment);
}

// Only the upper limit is checked; a count of zero or less passes, and manual turns it into no
// classes.
int ClassDialogs::read_manual_count() {
  static const Layout kCount("(/13x,'Enter the number of age classes to plot  :  ',$)");
  for (;;) {
    io_.write(kConsole, kCount, {});
    const int count = read_list_int(io_);
    if (count <= kMaxAgeClasses) return count;
    too_many_classes(io_);
  }
}

void ClassDialogs::read_manual_class(AgeClassTable& table, const ClassDialogInputs& in, int c) {
  static const Layout kStart("(13x,'Enter the starting age [must be >= ',i4,']')");
  static const Layout kStop("(13x,'Enter the stopping age [must be <= ',i4,']')");
  static const Layout kForClass("(13x,'for age class ',i3,' : ',$)");
  static const Layout kStartLow("(13x,'The starting age must be >= ',i4)");
  static const Layout kStopNotBelowStart("(13x,'The stop age must be >= the starting age ')");
  static const Layout kStopAtMost("(13x,'and <=',i4,'.')");

  // The references write each answer straight into the table, so a rejected answer stays there
  // until the next one replaces it.
  int& start = table.start[c - 1];
  int& stop = table.stop[c - 1];
  bool ask_start = true;
  for (;;) {
    if (ask_start) {
      io_.write(kConsole, kStart, {in.agemin});
      io_.write(kConsole, kForClass, {c});
      start = read_i4(io_);
      // ask_start is still true here, so continue asks for the start age again.
      if (start < in.agemin) {
        io_.write(kConsole, warning_heading(), {});
        io_.write(kConsole, kStartLow, {in.agemin});
        hit_return(io_, ReturnPrompt::plain);
        continue;
      }
    }
    io_.write(kConsole, kStop, {in.agemax});
    io_.write(kConsole, kForClass, {c});
    stop = read_i4(io_);
    // The stop age must lie from the start age up to agemax.
    if (stop >= start && stop <= in.agemax) break;
    io_.write(kConsole, warning_heading(), {});
    io_.write(kConsole, kStopNotBelowStart, {});
    io_.write(kConsole, kStopAtMost, {in.agemax});
    hit_return(io_, ReturnPrompt::plain);
    // A start age beyond the largest age leaves no stop age to accept: the
    // start age is asked again then; otherwise only the stop age.
    ask_start = start > in.agemax;
  }
  // size is the inclusive length, so start 5 and stop 5 give 1.
  table.size[c - 1] = stop - start + 1;
}

bool ClassDialogs::manual(AgeClassTable& table, const ClassDialogInputs& in) {
  static const Layout kManualLimit("(/13x,'In manual mode you may select up to ',i3,' age ')");
  static const Layout kManualHelp[] = {
      Layout("(13x,'classes to plot. to use this method:',/)"),
      Layout("(13x,'[1] enter the number of age classes to plot. ')"),
      Layout("(13x,'[2] enter the starting age for each age class')"),
      Layout("(13x,'[3] enter the stopping age of each class.')"),
      Layout("(/13x,'  EXAMPLE: a starting age of 30 and an ending')"),
      Layout("(13x,'age of 40 would define an age class size of 11 from')"),
      Layout("(13x,'30 to 40.')"),
      Layout("(13x,'To analyze just one age class of one years cambial')"),
      Layout("(13x,'growth, enter the same starting and ending age.')"),
  };
  static const Layout kEmpty("()");
  static const Layout kReport("(/1x,'*** manual mode age class selectioin ***')");
  static const Layout kHeading24("(//13x,' Manual Age Class Selections: ')");
  static const Layout kColumns("(/13x,'  #    start   stop   size')");
  static const Layout kRow("(13x,i4,3x,i4,' to ',i4,3x,i4)");

  // Cleared at once, so report's heading follows whichever of automatic or manual was tried last.
  automode_ = false;
  io_.write(kConsole, kManualLimit, {kMaxAgeClasses});
  write_lines(io_, kManualHelp);
  // A count below 1 defines no class.
  table.nclass = std::max(read_manual_count(), 0);
  io_.write(kConsole, kEmpty, {});
  // This report line is written before any class is asked, and again on each repeated manual
  // attempt.
  io_.write(kReportUnit, kReport, {});
  for (int c = 1; c <= table.nclass; ++c) read_manual_class(table, in, c);

  // The table is echoed with the sizes read_manual_class worked out; a count of 0 shows only the
  // headings.
  io_.write(kConsole, is_gralvo24(release_) ? kHeading24 : confirm_heading(), {});
  io_.write(kConsole, kColumns, {});
  for (int c = 1; c <= table.nclass; ++c) {
    io_.write(kConsole, kRow, {c, table.start[c - 1], table.stop[c - 1], table.size[c - 1]});
  }
  io_.write(kConsole, is_this_ok(), {});
  return read_logical(io_);
}

// The mode question repeats until the answer is a or m, in either case. The automatic mode then
// reads one jdt for every class, and the manual mode reads one per class.
void ClassDialogs::spline_options(AgeClassTable& table) {
  static const Layout kBandwidthModeHelp[] = {
      Layout("(//13x,'To specify the bandwidths for splining DOT clouds')"),
      Layout("(13x,'you may choose one of two modes:')"),
      Layout("(/13x,'[a]utomatic or [m]anual.')"),
      Layout("(/13x,'In AUTOMATIC mode you need to select only one')"),
      Layout("(13x,'bandwidth.')"),
      Layout("(/13x,'In MANUAL mode you will need to select a bandwidth')"),
      Layout("(13x,'for each age class cloud defined previously.',/)"),
      Layout("(/13x,'Enter [a]utomatic or [m]anual   :   ',$)"),
  };
  static const Layout kWrong("(13x,'You must enter an a or m')");
  static const Layout kSplineMenu[] = {
      Layout("(/13x,'________ Spline Detrending Menu ________')"),
      Layout("(/13x,'Enter an integer [jdt] for the bandwidth.')"),
      Layout("(13x,'if jdt is < 0, bandwidth = (-jdt/100)*n.')"),
      Layout("(13x,'if jdt is > 1, bandwidth = jdt.')"),
      Layout("(13x,'if jdt is = 0, minimum-gcv bandwidth')"),
      Layout("(13x,'               is computed by program.')"),
      Layout("(13x,'_________________________________________')"),
  };
  static const Layout kCommon("(/13x,'Enter the spline parameter: ',$)");
  static const Layout kPerClass("(13x,'Enter spline parameter for age class ',i3,2x,i4,'-',i4,' : ',$)");
  static const Layout kParameter("(i3)");

  char mode = ' ';
  for (;;) {
    write_lines(io_, kBandwidthModeHelp);
    mode = read_letter(io_);
    if (mode == 'a' || mode == 'A' || mode == 'm' || mode == 'M') break;
    io_.write(kConsole, warning_heading(), {});
    io_.write(kConsole, kWrong, {});
    hit_return(io_, ReturnPrompt::indented);
  }
  write_lines(io_, kSplineMenu);
  if (mode == 'a' || mode == 'A') {
    io_.write(kConsole, kCommon, {});
    const int jdt = read_list_int(io_);
    // With no classes the common answer is still read, but it is stored nowhere.
    for (int c = 1; c <= table.nclass; ++c) table.jdt[c - 1] = jdt;
    return;
  }
  for (int c = 1; c <= table.nclass; ++c) {
    io_.write(kConsole, kPerClass, {c, table.start[c - 1], table.stop[c - 1]});
    // Each per-class answer is read through the i3 layout.
    io_.read(kConsole, kParameter, {In(table.jdt[c - 1])});
  }
}

namespace {

// The answers of the menu that follows a table the user does not confirm.
enum class ChangeOption : int {
  // Numbered as the change menu shows them; any other answer accepts the table.
  age_classes = 1,
  spline_options = 2,
};

}  // namespace

// Lists each class's number, start, stop and jdt. True accepts the table. After false, answer 1
// redefines the classes, 2 reopens only the spline options, and anything else accepts the table as
// it is.
ClassDialogs::Next ClassDialogs::confirm(const AgeClassTable& table) {
  static const Layout kTableHeading[] = {
      Layout("(/13x,': AGE CLASS SELECTIONS :')"),
      Layout("(/13x,'Age Class   First Year   Last Year   Spline')"),
  };
  static const Layout kRow("(16x,i4,8x,i4,8x,i4,6x,i4)");
  static const Layout kOk("(/13x,'Is this ok? [t]rue or [f]alse ',$)");
  static const Layout kChangeMenu[] = {
      Layout("(/13x,'Change Age Class Determinations [1]')"),
      Layout("(13x,'Change Spline Options           [2] :',$)"),
  };
  static const Layout kAnswer("(i1)");

  write_lines(io_, kTableHeading);
  for (int c = 1; c <= table.nclass; ++c) {
    io_.write(kConsole, kRow, {c, table.start[c - 1], table.stop[c - 1], table.jdt[c - 1]});
  }
  io_.write(kConsole, kOk, {});
  if (read_logical(io_)) return Next::report;
  write_lines(io_, kChangeMenu);
  int answer = 0;
  // A one-digit field, read without an error branch.
  io_.read(kConsole, kAnswer, {In(answer)});
  const auto change = static_cast<ChangeOption>(answer);
  if (change == ChangeOption::age_classes) return Next::define;
  if (change == ChangeOption::spline_options) return Next::spline;
  return Next::report;
}

void ClassDialogs::report(const AgeClassTable& table, Mode mode) {
  static const Layout kAutomatic("(/1x,'Automated age classes defined by user')");
  static const Layout kManual("(/1x,'Manual age classes defined by user')");
  static const Layout kRandom("(/1x,'Random age classes defined by user')");
  static const Layout kColumns("(1x,'  #    start    stop   inc/length spline')");
  static const Layout kRow("(1x,i4,3x,i4,'  to ',i4,5x,i4,4x,i4)");

  // The random heading comes from the mode. For the other two, automode_, set by the automatic and
  // manual paths, chooses the heading.
  const Layout& heading = mode == Mode::random ? kRandom : automode_ ? kAutomatic : kManual;
  io_.write(kReportUnit, heading, {});
  io_.write(kReportUnit, kColumns, {});
  for (int c = 1; c <= table.nclass; ++c) {
    const int start = table.start[c - 1];
    const int stop = table.stop[c - 1];
    // The length column is worked out as stop - start + 1 rather than taken from table.size, which
    // the automatic path fills with the increment.
    io_.write(kReportUnit, kRow, {c, start, stop, stop - start + 1, table.jdt[c - 1]});
  }
}

// visit_start forces the report heading on the first definition even in the 24 release; later
// redefinitions write it only on later releases.
void ClassDialogs::run(AgeClassTable& table, const ClassDialogInputs& in, bool visit_start) {
  const bool earlier = is_gralvo24(release_);
  Mode mode = define(table, in, visit_start || !earlier);
  spline_options(table);
  for (;;) {
    const Next next = confirm(table);
    if (next == Next::report) break;
    // After a spline-only change, define is skipped and mode keeps its value, but spline_options
    // always runs again.
    if (next == Next::define) mode = define(table, in, !earlier);
    spline_options(table);
  }
  report(table, mode);
}

}  // namespace gralvo
