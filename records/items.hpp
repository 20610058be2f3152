// The items of a statement: the values a write takes (Out) and the variables
// a read fills (In), and the branches a read statement may take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gralvo {

// Items written: integers, reals (single or double precision), texts (written
// with their full length, trailing blanks included) and logicals.
class Out {
 public:
  enum class Kind { integer, real, dbl, text, logical };
  Out(int v) : kind_(Kind::integer), i_(v) {}
  Out(float v) : kind_(Kind::real), f_(v) {}
  Out(double v) : kind_(Kind::dbl), d_(v) {}
  Out(bool v) : kind_(Kind::logical), b_(v) {}
  Out(const char* v) : kind_(Kind::text), s_(v) {}
  Out(std::string_view v) : kind_(Kind::text), s_(v) {}
  Out(const std::string& v) : kind_(Kind::text), s_(v) {}

  Kind kind() const { return kind_; }
  std::int32_t integer() const { return i_; }
  float real() const { return f_; }
  double dbl() const { return d_; }
  bool logical() const { return b_; }
  std::string_view text() const { return s_; }

 private:
  Kind kind_;
  std::int32_t i_ = 0;
  float f_ = 0.0f;
  double d_ = 0.0;
  bool b_ = false;
  std::string_view s_;
};

// A real value converted for an integer field: truncated toward zero
// (int_item) or rounded to the nearest integer, halves away from zero
// (nint_item). Within the 32-bit range the item is that integer; beyond it (or
// NaN) it stays real, and an I field shows it as asterisks (1.0e10 in I4 gives
// "****"). A real item given straight to an I field is truncated the same way.
Out int_item(double v);
Out nint_item(double v);

// Items read: references to the program's variables. A text variable has a
// fixed length: after the read it holds exactly `length` characters (padded
// with blanks, or the rightmost characters kept, as the descriptor says).
class In {
 public:
  enum class Kind { integer, real, dbl, text, logical };
  In(std::int32_t& v) : kind_(Kind::integer), i_(&v) {}
  In(float& v) : kind_(Kind::real), f_(&v) {}
  In(double& v) : kind_(Kind::dbl), d_(&v) {}
  In(bool& v) : kind_(Kind::logical), b_(&v) {}
  static In text(std::string& v, int length) { return In(v, length); }

  Kind kind() const { return kind_; }
  std::int32_t& integer() const { return *i_; }
  float& real() const { return *f_; }
  double& dbl() const { return *d_; }
  bool& logical() const { return *b_; }
  std::string& text() const { return *s_; }
  int length() const { return len_; }

 private:
  In(std::string& v, int length) : kind_(Kind::text), s_(&v), len_(length) {}
  Kind kind_;
  std::int32_t* i_ = nullptr;
  float* f_ = nullptr;
  double* d_ = nullptr;
  bool* b_ = nullptr;
  std::string* s_ = nullptr;
  int len_ = 0;
};

// Which branches a read statement has. A failure without its branch ends the
// run with the run-time error report.
enum class Branch { none = 0, error = 1, end = 2, both = 3 };

enum class ReadStatus { ok, error, end };

}  // namespace gralvo
