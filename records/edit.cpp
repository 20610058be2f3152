#include "records/edit.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace gralvo::edit {

namespace {

std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

// Right-justifies `s` in `width` columns, or asterisks when it does not fit.
std::string justify(const std::string& s, int width) {
  if (s.size() > static_cast<std::size_t>(width)) return stars(width);
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string print(const char* form, int precision, double value) {
  const int n = std::snprintf(nullptr, 0, form, precision, value);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), form, precision, value);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// Infinity and NaN in a numeric field.
std::string not_finite(double value, int width) {
  if (std::isnan(value)) return justify("NaN", width);
  const bool neg = std::signbit(value);
  const std::string word = width >= 8 + (neg ? 1 : 0) ? "Infinity" : "Inf";
  return justify((neg ? "-" : "") + word, width);
}

// An exponent beyond this is not a number at all (not an overflow to infinity).
constexpr long long kLargestExponent = 9999;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A numeric input field without its blanks. Only the space is a blank here:
// a tab inside an I, F or D field is a character no number holds, so a field
// holding one cannot be read (it would otherwise shift the digits around it).
std::string without_blanks(std::string_view field) {
  std::string s;
  s.reserve(field.size());
  for (char c : field)
    if (c != ' ') s.push_back(c);
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> parse_integer(std::string_view s, bool empty_is_zero) {
  if (s.empty()) return empty_is_zero ? std::optional<std::int32_t>(0) : std::nullopt;
  std::size_t i = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    ++i;
  }
  if (i == s.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return std::nullopt;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// A real number as a text strtod/strtof can convert exactly ("-12345e-2").
// `implied` is d of Fw.d (the digits after an implied point); a list value
// has none and needs at least one digit, where an input field without digits
// reads as 0.
std::optional<std::string> real_text(std::string_view s, int implied, bool list_value) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  std::string digits;
  bool point = false;
  long long after_point = 0;
  for (; i < n; ++i) {
    if (is_digit(s[i])) {
      digits.push_back(s[i]);
      if (point) ++after_point;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long long exp = 0;
  if (i < n) {
    const char c = s[i];
    bool exp_sign_only = c == '+' || c == '-';
    if (!exp_sign_only && c != 'e' && c != 'E' && c != 'd' && c != 'D' && c != 'q' && c != 'Q') return std::nullopt;
    if (!exp_sign_only) ++i;
    bool exp_neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) exp_neg = s[i++] == '-';
    if (i == n) return std::nullopt;
    for (; i < n; ++i) {
      if (!is_digit(s[i])) return std::nullopt;
      exp = exp * 10 + (s[i] - '0');
      if (exp > kLargestExponent) return std::nullopt;
    }
    if (exp_neg) exp = -exp;
  }
  if (digits.empty()) {
    if (list_value) return std::nullopt;
    return std::string("0");
  }
  const long long scale = exp - (point ? after_point : implied);
  return (neg ? "-" : "") + digits + "e" + std::to_string(scale);
}

std::optional<double> to_double(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  errno = 0;
  const double v = std::strtod(text->c_str(), nullptr);
  if (std::isinf(v)) return std::nullopt;  // beyond the range of the variable
  return v;
}

std::optional<float> to_float(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const float v = std::strtof(text->c_str(), nullptr);
  if (std::isinf(v)) return std::nullopt;
  return v;
}

std::optional<bool> parse_logical(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  if (i == s.size()) return std::nullopt;
  if (s[i] == 't' || s[i] == 'T') return true;
  if (s[i] == 'f' || s[i] == 'F') return false;
  return std::nullopt;
}

// Significant digits and the exponent of value rounded to `digits` digits:
// value = 0.d1d2... x 10^exp (exp 0 for zero).
void significant(double magnitude, int digits, std::string& mantissa, int& exp) {
  if (magnitude == 0.0 || digits <= 0) {
    mantissa.assign(static_cast<std::size_t>(std::max(digits, 0)), '0');
    exp = 0;
    if (digits <= 0 && magnitude != 0.0) {
      // No digits at all: only the exponent of the rounded value is shown.
      const std::string e = print("%.*e", 0, magnitude);
      exp = std::atoi(e.c_str() + e.find('e') + 1) + 1;
    }
    return;
  }
  const std::string e = print("%.*e", digits - 1, magnitude);
  const std::size_t at = e.find('e');
  mantissa.clear();
  for (std::size_t k = 0; k < at; ++k)
    if (is_digit(e[k])) mantissa.push_back(e[k]);
  exp = std::atoi(e.c_str() + at + 1) + 1;
}

}  // namespace

std::string integer(std::int64_t value, int width, int min_digits, bool has_min_digits) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (has_min_digits) {
    if (min_digits == 0 && value == 0) return std::string(static_cast<std::size_t>(width), ' ');
    if (digits.size() < static_cast<std::size_t>(min_digits))
      digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
  }
  return justify((value < 0 ? "-" : "") + digits, width);
}

std::string truncated_integer(double value, int width, int min_digits, bool has_min_digits) {
  const double t = std::trunc(value);
  if (std::isnan(t) || t < -2147483648.0 || t > 2147483647.0) return stars(width);
  return integer(static_cast<std::int64_t>(t), width, min_digits, has_min_digits);
}

std::string fixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return not_finite(value, width);
  const bool neg = std::signbit(value);
  std::string s = print("%.*f", decimals, std::fabs(value));
  if (decimals == 0) s.push_back('.');
  const std::size_t room = static_cast<std::size_t>(width) - (neg ? 1 : 0);
  if (s.size() > room && decimals > 0 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  if (neg) s.insert(0, 1, '-');
  return justify(s, width);
}

std::string exponent(double value, int width, int decimals, int exponent_digits, char letter) {
  if (!std::isfinite(value)) return not_finite(value, width);
  const bool neg = std::signbit(value);
  std::string mantissa;
  int exp = 0;
  significant(std::fabs(value), decimals, mantissa, exp);
  const int magnitude = exp < 0 ? -exp : exp;
  std::string e;
  const char sign = exp < 0 ? '-' : '+';
  if (exponent_digits > 0) {
    std::string d = std::to_string(magnitude);
    if (d.size() > static_cast<std::size_t>(exponent_digits)) return stars(width);
    e = std::string(1, letter) + sign + std::string(static_cast<std::size_t>(exponent_digits) - d.size(), '0') + d;
  } else if (magnitude <= 99) {
    e = std::string(1, letter) + sign + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
  } else if (magnitude <= 999) {
    e = std::string(1, sign) + std::to_string(magnitude);
  } else {
    return stars(width);
  }
  std::string s = "0." + mantissa + e;
  const std::size_t room = static_cast<std::size_t>(width) - (neg ? 1 : 0);
  if (s.size() > room) s.erase(0, 1);
  if (neg) s.insert(0, 1, '-');
  return justify(s, width);
}

std::string logical(bool value, int width) {
  return std::string(static_cast<std::size_t>(width) - 1, ' ') + (value ? 'T' : 'F');
}

std::string alpha(std::string_view text, int width) {
  const std::size_t w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

std::optional<std::int32_t> integer_field(std::string_view field) {
  return parse_integer(without_blanks(field), true);
}

std::optional<double> double_field(std::string_view field, int decimals) {
  return to_double(real_text(without_blanks(field), decimals, false));
}

std::optional<float> float_field(std::string_view field, int decimals) {
  return to_float(real_text(without_blanks(field), decimals, false));
}

std::optional<bool> logical_field(std::string_view field) { return parse_logical(field); }

std::string alpha_field(std::string_view field, int length) {
  const std::size_t len = static_cast<std::size_t>(std::max(length, 0));
  if (len <= field.size()) return std::string(field.substr(field.size() - len));
  return std::string(field) + std::string(len - field.size(), ' ');
}

std::optional<std::int32_t> integer_value(std::string_view token) { return parse_integer(token, false); }

std::optional<double> double_value(std::string_view token) { return to_double(real_text(token, 0, true)); }

std::optional<float> float_value(std::string_view token) { return to_float(real_text(token, 0, true)); }

std::optional<bool> logical_value(std::string_view token) { return parse_logical(token); }

std::string fit(std::string_view text, int length) {
  const std::size_t len = static_cast<std::size_t>(std::max(length, 0));
  if (text.size() >= len) return std::string(text.substr(0, len));
  return std::string(text) + std::string(len - text.size(), ' ');
}

std::string list_integer(std::int32_t value) { return justify(std::to_string(value), 11); }

// A real as a list-directed write shows it: 9 significant digits for single
// precision and 17 for double, in fixed form for magnitudes from 0.1 to below
// 10^digits (followed by blanks where an exponent would stand), otherwise
// with one digit before the point and an exponent of two digits (three in
// double precision).
std::string list_real(double value, bool single_precision) {
  const int digits = single_precision ? 9 : 17;
  const int field = single_precision ? 16 : 25;
  const int tail = single_precision ? 4 : 5;
  if (!std::isfinite(value)) return not_finite(value, field);
  std::string mantissa;
  int exp = 0;
  significant(std::fabs(value), digits, mantissa, exp);
  if (value == 0.0) exp = 1;
  if (exp >= 0 && exp <= digits) {
    std::string s = print("%.*f", digits - exp, value);
    if (digits == exp) s.push_back('.');
    return justify(s, field - tail) + std::string(static_cast<std::size_t>(tail), ' ');
  }
  std::string s = print("%.*E", digits - 1, value);
  // C writes at least two exponent digits; double precision shows three.
  const std::size_t e = s.find('E');
  if (!single_precision && s.size() - e == 4) s.insert(e + 2, 1, '0');
  return justify(s, field);
}

}  // namespace gralvo::edit
