#include "image/duration_code.h"

#include <limits>
#include <span>

#include "core/text.h"

namespace sonarik {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One encoding rule: for above < t < below, the code is t * multiplier / divisor + offset.
struct EncodeRule {
  double above;
  double below;
  double multiplier;
  double divisor;
  double offset;
};

// The output rules: t < 0.1 gives round(t * 100), everything else round(t * 10 + 9). Written as
// "everything" first, so that the 10 ms rule replaces it below 0.1 s.
constexpr EncodeRule kOutputRules[] = {
    {-kInfinity, kInfinity, 10, 1, 9},
    {-kInfinity, 0.1, 100, 1, 0},
};

// The function rules overlap on purpose (0.09 < t, 9.9 < t, t > 99): the module's tool applies
// them in this order and the last match wins.
constexpr EncodeRule kFunctionRules[] = {
    {-kInfinity, 0.1, 100, 1, 0},
    {0.09, 10, 10, 1, 9},
    {9.9, 100, 1, 1, 99},
    {99, kInfinity, 1, 10, 189},
};

// One decoding range: codes from `first` on are (code * multiplier - subtract) / divisor seconds.
struct DecodeRange {
  int first;
  double multiplier;
  double subtract;
  double divisor;
};

constexpr DecodeRange kOutputRanges[] = {
    {0, 1, 0, 100},
    {10, 1, 9, 10},
};

constexpr DecodeRange kFunctionRanges[] = {
    {0, 1, 0, 100},
    {10, 1, 9, 10},
    {109, 1, 99, 1},
    {199, 10, 1890, 1},
};

// The function list ends at 600 s (code 249); codes 250-255 have no entry.
constexpr int kOutputListSize = 255;
constexpr int kFunctionListSize = 249;

std::span<const EncodeRule> encode_rules(DurationTable table) {
  return table == DurationTable::Output ? std::span<const EncodeRule>(kOutputRules)
                                        : std::span<const EncodeRule>(kFunctionRules);
}

std::span<const DecodeRange> decode_ranges(DurationTable table) {
  return table == DurationTable::Output ? std::span<const DecodeRange>(kOutputRanges)
                                        : std::span<const DecodeRange>(kFunctionRanges);
}

// The last matching rule's value plus `shift`, rounded half to even; a value that no rule gives
// (not a number) counts as 0, as an unreadable cell does in the module's tool.
long long apply_rules(DurationTable table, double seconds, double shift) {
  double value = 0;
  for (const EncodeRule& rule : encode_rules(table)) {
    if (seconds > rule.above && seconds < rule.below)
      value = seconds * rule.multiplier / rule.divisor + rule.offset + shift;
  }
  return round_half_even(value);
}

}  // namespace

std::optional<uint8_t> encode_duration(DurationTable table, double seconds) {
  const long long code = apply_rules(table, seconds, 0);
  if (code < 0 || code > 255) return std::nullopt;
  return static_cast<uint8_t>(code);
}

double decode_duration(DurationTable table, int code) {
  double seconds = 0;
  for (const DecodeRange& range : decode_ranges(table)) {
    if (code >= range.first) seconds = (code * range.multiplier - range.subtract) / range.divisor;
  }
  return seconds;
}

std::string duration_text(double seconds, char decimalMark) {
  return format_fixed(seconds, 2, decimalMark) + " s";
}

std::string duration_code_text(DurationTable table, int code, char decimalMark) {
  return duration_text(decode_duration(table, code), decimalMark);
}

std::optional<uint8_t> encode_duration_text(DurationTable table, std::string_view text) {
  return encode_duration(table, parse_decimal(text));
}

int duration_list_position(DurationTable table, double seconds) {
  const long long position = apply_rules(table, seconds, -1);
  return position >= 0 && position < duration_list_size(table) ? static_cast<int>(position) : -1;
}

int duration_list_size(DurationTable table) {
  return table == DurationTable::Output ? kOutputListSize : kFunctionListSize;
}

}  // namespace sonarik
