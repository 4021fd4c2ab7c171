#include "core/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sonarik {
namespace {

// A table rather than two comparisons: every name and value of a project is trimmed, and the
// sanitizer builds that fuzz the loader count each comparison.
constexpr std::array<bool, 256> kBlank = [] {
  std::array<bool, 256> table{};
  table[' '] = table['\t'] = true;
  return table;
}();

bool is_blank(char c) {
  return kBlank[static_cast<unsigned char>(c)];
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Blanks count nowhere in a number, so they are skipped wherever they stand.
double number_rule(std::string_view text) {
  // Nearly every number of a project is a few plain digits: summed as an integer they give the
  // same double the digit-by-digit rule below gives (exact below 2^53), with far less work.
  if (!text.empty() && text.size() <= 15) {
    uint64_t whole = 0;
    size_t digits = 0;
    for (; digits < text.size(); ++digits) {
      const unsigned digit = static_cast<unsigned char>(text[digits]) - unsigned{'0'};
      if (digit > 9) break;
      whole = whole * 10 + digit;
    }
    if (digits == text.size()) return static_cast<double>(whole);
  }
  size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < text.size() && is_blank(text[i])) ++i;
  };
  skip_blanks();
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i++] == '-';
    skip_blanks();
  }
  double value = 0;
  bool anyDigit = false;
  for (; i < text.size() && is_digit(text[i]); skip_blanks()) {
    value = value * 10 + (text[i++] - '0');
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    skip_blanks();
    for (double scale = 0.1; i < text.size() && is_digit(text[i]); scale /= 10, skip_blanks()) {
      value += (text[i++] - '0') * scale;
      anyDigit = true;
    }
  }
  if (!anyDigit || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

bool is_number(std::string_view text) {
  std::string t = trim(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  }
  return digits > 0 && i == t.size();
}

double parse_decimal(std::string_view text) {
  std::string t;
  for (char c : text)
    if (!is_blank(c) && c != 's' && c != 'm') t.push_back(c);
  if (t.empty()) return 0;
  size_t mark = t.find('.');
  if (mark == std::string::npos) mark = t.find(',');
  double divisor = 1;
  if (mark != std::string::npos) divisor = std::pow(10.0, static_cast<double>(t.size() - mark - 1));
  std::string digits;
  for (char c : t)
    if (c != '.' && c != ',') digits.push_back(c);
  return number_rule(digits) / divisor;
}

long long round_half_even(double value) {
  if (!std::isfinite(value)) return 0;
  double clamped = std::clamp(value, -9.0e18, 9.0e18);
  return static_cast<long long>(std::nearbyint(clamped));  // default rounding mode: to even
}

std::string comma_to_dot(std::string_view text) {
  if (text.empty()) return "0";
  std::string out(text);
  std::replace(out.begin(), out.end(), ',', '.');
  return out;
}

// Walks pointers rather than calling the view's members: every value of a project is trimmed.
std::string_view trimmed(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin != end && is_blank(*begin)) ++begin;
  while (end != begin && is_blank(end[-1])) --end;
  return std::string_view(begin, static_cast<size_t>(end - begin));
}

std::string trim(std::string_view text) {
  return std::string(trimmed(text));
}

std::string to_upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool istarts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

bool icontains(std::string_view text, std::string_view part) {
  return to_upper_ascii(text).find(to_upper_ascii(part)) != std::string::npos;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

// std::to_chars never looks at the C locale, which a GUI toolkit may have switched to the
// user's decimal comma.
std::string format_number(double value) {
  if (value == std::floor(value) && std::fabs(value) < 9.0e15)
    return std::to_string(static_cast<long long>(value));
  char buffer[400];  // room for the widest double in fixed notation
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
  std::string out(buffer, result.ptr);
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

std::string format_fixed(double value, int decimals, char decimalMark) {
  char buffer[400];  // room for the widest double in fixed notation
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string out(buffer, result.ptr);
  std::replace(out.begin(), out.end(), '.', decimalMark);
  return out;
}

namespace {

// Keys are built by the thousand when a project loads: written in place, no temporary strings.
void append_zero_padded(std::string& out, int value, int width) {
  char digits[16];
  const unsigned magnitude =
      value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  const size_t length =
      static_cast<size_t>(std::to_chars(digits, digits + 16, magnitude).ptr - digits);
  if (value < 0) out.push_back('-');
  if (static_cast<int>(length) < width) out.append(static_cast<size_t>(width) - length, '0');
  out.append(digits, length);
}

}  // namespace

std::string zero_pad(int value, int width) {
  std::string out;
  append_zero_padded(out, value, width);
  return out;
}

namespace {

// A project names some 900 settings by key, on every load and save: the keys of every number a
// setting can have are written once, each in a fixed-width cell of one buffer.
constexpr int kKeyedCvs = 10000;
constexpr size_t kKeyCell = 6;  // "CV" and up to four digits

struct CvKeys {
  char cells[kKeyedCvs][kKeyCell];
  uint8_t lengths[kKeyedCvs];
};

const CvKeys& cv_keys() {
  static const CvKeys keys = [] {
    CvKeys k{};
    std::string key;
    for (int cv = 0; cv < kKeyedCvs; ++cv) {
      key = "CV";
      append_zero_padded(key, cv, 3);
      std::copy(key.begin(), key.end(), k.cells[cv]);
      k.lengths[cv] = static_cast<uint8_t>(key.size());
    }
    return k;
  }();
  return keys;
}

}  // namespace

std::string_view cv_key_view(int cv) {
  if (cv < 0 || cv >= kKeyedCvs) return {};
  const CvKeys& keys = cv_keys();
  return std::string_view(keys.cells[cv], keys.lengths[cv]);
}

std::string cv_key(int cv) {
  if (cv >= 0 && cv < kKeyedCvs) return std::string(cv_key_view(cv));
  std::string key = "CV";
  append_zero_padded(key, cv, 3);
  return key;
}

}  // namespace sonarik
