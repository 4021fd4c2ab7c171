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
  return field == 212 || field == 213 || field == 96;
}

// Fields whose value may be negative.
bool takes_minus(int field) {
  switch (field) {
    case 47:
    case 1047:
    case 324:
    case 325:
    case 346:
    case 347:
    case 1106:
    case 1107:
    case 1110:
      return true;
    default:
      return false;
  }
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

std::string field_text(const CvSettings& cv, int field) {
  const int setting = field_cv(field).value_or(field);
  const double value = cv.value(setting);
  if (field == 212 || field == 213) return format_fixed(value, 1, ',');
  if (field == 96) return format_fixed(value, 2, ',');
  if (field == 126) return zero_pad(static_cast<int>(value), 4);
  return format_number(value);
}

double field_number(int field, std::string_view text) {
  if (is_decimal_field(field)) return number_rule(comma_to_dot(trim(text)));
  return number_rule(text);
}

std::optional<std::string> field_refusal(const LanguageTable& texts, int field, double number) {
  std::optional<FieldRange> range = field_range(field);
  if (!range || (number >= range->low && number <= range->high)) return std::nullopt;
  return texts.text(328) + range->shown + texts.text(range->endingText);
}

}  // namespace sonarik
