#include "image/config_fields.h"

#include <cmath>

#include "core/cv_settings.h"
#include "core/language_table.h"
#include "core/text.h"
#include "image/config_controls.h"
#include "image/config_edit.h"

namespace sonarik {
namespace {

bool is_decimal_field(int field) {
  return field_decimals(field) > 0;
}

// Fields whose range reaches below zero take a minus sign.
bool takes_minus(int field) {
  const std::optional<CvFieldRange> range = field_range(field);
  return range && range->low < 0;
}

}  // namespace

std::optional<char> filter_field_key(int field, char key) {
  if (key == '\b') return key;
  const bool decimalMark = is_decimal_field(field) || field == 48;
  if (decimalMark && (key == '.' || key == ',')) return ',';
  if (key == '-' && takes_minus(field)) return key;
  if (key >= '0' && key <= '9') return key;
  return std::nullopt;
}

int field_decimals(int field) {
  const std::optional<int> cv = field_cv(field);
  const CvEntry* entry = cv ? find_cv(*cv) : nullptr;
  return entry ? field_decimals(*entry) : 0;
}

std::string field_text(const CvSettings& cv, int field) {
  const int setting = field_cv(field).value_or(field);
  if (const std::string* text = cv.kept_text(setting)) return *text;
  const double value = cv.value(setting);
  if (const int decimals = field_decimals(field); decimals > 0)
    return format_fixed(value, decimals, ',');
  if (field == 126) return zero_pad(static_cast<int>(value), 4);
  return format_number(value);
}

double field_number(int field, std::string_view text) {
  if (is_decimal_field(field)) return number_rule(comma_to_dot(trim(text)));
  return number_rule(text);
}

std::optional<std::string> field_refusal(const LanguageTable& texts, int field, double number) {
  std::optional<CvFieldRange> range = field_range(field);
  if (!range || (number >= range->low && number <= range->high)) return std::nullopt;
  return texts.text(328) + field_range_text(*find_cv(*field_cv(field))) +
         texts.text(range->endingText);
}

}  // namespace sonarik
