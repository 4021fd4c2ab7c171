// The number fields txt_cv(n): what a field shows for its setting, which keys it takes while
// the user types, and what a text the user leaves it with means.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonarik {

class CvSettings;
class LanguageTable;

// The decimals field n shows and keeps: its setting's in the catalogue (212, 213: 1; 96: 2).
int field_decimals(int field);
// The field's text for the setting as it stands: its decimals with a comma, four digits for
// 126, the plain number for every other field.
std::string field_text(const CvSettings& cv, int field);

// The number a typed text stands for ("7.5" and "7,5" alike; text that is no number counts 0).
double field_number(int field, std::string_view text);

// Why leaving field n with `number` is refused: the box's text ("Please enter a value in the
// range 4,5 - 18,0."), or nothing when the value may stay.
std::optional<std::string> field_refusal(const LanguageTable& texts, int field, double number);

}  // namespace sonarik
