// Conversions between values and the characters of one field, as the edit
// descriptors and the list-directed reads and writes need them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gralvo::edit {

// ---- Output fields; a value too wide for its field gives `width` asterisks.

// Iw[.m]: right-justified, at least m digits when m is given (m = 0 and a
// value of 0 give an all-blank field).
std::string integer(std::int64_t value, int width, int min_digits, bool has_min_digits);
// Iw for a real: truncated toward zero; beyond the 32-bit range (or NaN) the
// field is all asterisks.
std::string truncated_integer(double value, int width, int min_digits, bool has_min_digits);
// Fw.d: rounded to d decimals; the zero before the point goes when the field
// is too narrow for it; a negative value keeps its sign even when it rounds
// to zero.
std::string fixed(double value, int width, int decimals);
// Dw.d / Ew.d[Ee]: 0.dddd followed by the exponent: letter, sign and two
// digits, or sign and three digits when the exponent needs three.
std::string exponent(double value, int width, int decimals, int exponent_digits, char letter);
// Lw: w-1 blanks, then T or F.
std::string logical(bool value, int width);
// Aw: the first w characters of a longer text, a shorter one padded with
// blanks on the left.
std::string alpha(std::string_view text, int width);

// ---- Input fields (formatted). Blanks (spaces) in a numeric field are
// ignored; a tab is no blank there, and a field holding one cannot be read.

// Iw: an all-blank field is 0, a sign is allowed; nothing else is.
std::optional<std::int32_t> integer_field(std::string_view field);
// Fw.d, Dw.d, Ew.d: without a decimal point one is implied before the last d
// digits; an exponent may follow (E, D or Q and a signed number, or a sign
// and a number alone).
std::optional<double> double_field(std::string_view field, int decimals);
std::optional<float> float_field(std::string_view field, int decimals);
// Lw: optional blanks and period, then T or F in either case.
std::optional<bool> logical_field(std::string_view field);
// A/Aw into a variable of `length` characters: the rightmost characters when
// the variable is shorter than the field, padded with blanks on the right
// when it is longer.
std::string alpha_field(std::string_view field, int length);

// ---- List-directed values (one token each, blanks already split off).
std::optional<std::int32_t> integer_value(std::string_view token);
std::optional<double> double_value(std::string_view token);
std::optional<float> float_value(std::string_view token);
std::optional<bool> logical_value(std::string_view token);
// A text cut or padded with blanks to `length` characters.
std::string fit(std::string_view text, int length);

// ---- List-directed output of one number (without its separating blank).
std::string list_integer(std::int32_t value);
std::string list_real(double value, bool single_precision);

}  // namespace gralvo::edit
