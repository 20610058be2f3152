// The dialogs that open every visit of the dot-cloud display: the age-class
// definition (random, automatic or manual classes), the spline parameter of
// each class, the confirmation of the table and its report.
#pragma once

#include <array>
#include <cstdint>

#include "fitting/partition.hpp"
#include "model/age_class_table.hpp"
#include "model/release.hpp"
#include "records/records.hpp"

namespace gralvo {

// What the dialogs know about the loaded series.
struct ClassDialogInputs {
  int agemin = 0;          // smallest cambial age
  int agemax = 0;          // largest cambial age
  int max_age_depth3 = 0;  // largest cambial age held by at least 3 series
};

class ClassDialogs {
 public:
  ClassDialogs(Records& io, Release release, RandomStream& random);

  // Defines the classes, asks their spline parameters until the user confirms
  // the table, and writes the table to the report file. visit_start is true
  // when the display has just been entered and false when the cloud build
  // sends the user back to redefine the classes (the earlier release writes
  // the report heading only at the start of a visit).
  void run(AgeClassTable& table, const ClassDialogInputs& in, bool visit_start);

 private:
  enum class Mode { automatic, manual, random };
  enum class Next { define, spline, report };

  Mode define(AgeClassTable& table, const ClassDialogInputs& in, bool write_heading);
  void explain(const ClassDialogInputs& in, bool write_heading);
  // False when the user rejects the classes, or when no age has 3 or more
  // series (the mode cannot be used then): the mode question comes again.
  bool automatic(AgeClassTable& table, const ClassDialogInputs& in);
  bool manual(AgeClassTable& table, const ClassDialogInputs& in);
  int read_manual_count();
  void read_manual_class(AgeClassTable& table, const ClassDialogInputs& in, int c);
  void spline_options(AgeClassTable& table);
  Next confirm(const AgeClassTable& table);
  void report(const AgeClassTable& table, Mode mode);

  Records& io_;
  Release release_;
  RandomStream& random_;
  // Set by an automatic definition, cleared by a manual one; a random
  // definition leaves it as it is.
  bool automode_ = false;
};

}  // namespace gralvo
