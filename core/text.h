// Small text and number helpers shared by every layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonarik {

// The numeric value at the start of a text: blanks ignored, optional sign, digits, "." as
// decimal point; the first other character ends it; no digits give 0.
double number_rule(std::string_view text);

// True when the whole text (blanks around it ignored) is one number: optional sign, digits,
// optionally one decimal mark ("." or ",") with more digits. Empty text is not a number.
bool is_number(std::string_view text);

// A number that may carry blanks, the unit letters "s" and "m" and "." or "," as decimal mark
// ("1,500 ms" -> 1.5, "0,1 s" -> 0.1); an empty text counts as "0".
double parse_decimal(std::string_view text);

// Nearest integer, halves to the even neighbour (the rounding the module's tables expect).
long long round_half_even(double value);

// Empty text becomes "0", every "," becomes ".".
std::string comma_to_dot(std::string_view text);

inline int high_byte(int value) {
  return static_cast<uint16_t>(value) / 256;
}
inline int low_byte(int value) {
  return value & 255;
}

std::string trim(std::string_view text);
// The same cut as a view of `text`, without a copy.
std::string_view trimmed(std::string_view text);
std::string to_upper_ascii(std::string_view text);
bool iequals(std::string_view a, std::string_view b);
bool istarts_with(std::string_view text, std::string_view prefix);
bool icontains(std::string_view text, std::string_view part);
std::string replace_all(std::string text, std::string_view from, std::string_view to);

// A whole number as plain decimal; a value with a fraction with "." and no trailing zeros.
std::string format_number(double value);
// Fixed number of decimals with the given decimal mark ("1,50").
std::string format_fixed(double value, int decimals, char decimalMark);
// "CV" followed by at least three digits.
std::string cv_key(int cv);
// The same key without a copy, for the numbers 0..9999 (empty outside them).
std::string_view cv_key_view(int cv);
// The number with at least `width` digits, leading zeros.
std::string zero_pad(int value, int width);

}  // namespace sonarik
