#include "image/setting_names.h"

#include "core/cv_catalogue.h"
#include "core/language_table.h"
#include "core/project_io.h"
#include "core/text.h"

namespace sonarik {
namespace {

constexpr int kUnknownSettingText = 1000, kNameABitText = 1002, kNoControlText = 1010;

std::optional<int> whole_number(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

NamedSetting parse_setting_name(const LanguageTable& texts, std::string_view word) {
  NamedSetting s;
  if (istarts_with(word, "CV")) {
    const std::string_view rest = word.substr(2);
    const size_t dot = rest.find('.');
    std::optional<int> cv = whole_number(rest.substr(0, dot));
    if (cv) s.cv = *cv;
    if (cv && dot != std::string::npos) {
      s.bit = whole_number(rest.substr(dot + 1));
      if (s.bit &&
          (control_for_cv_bit(*cv, *s.bit, true) || control_for_cv_bit(*cv, *s.bit, false)))
        return s;
    } else if (cv) {
      if ((s.control = control_for_cv(*cv))) return s;
      if (option_for_cv_value(*cv, 0)) return s;  // an option group chosen by its value
      for (int bit = 0; bit < 10; ++bit)
        if (control_for_cv_bit(*cv, bit, true)) {
          s.problem =
              texts.text(kNameABitText) + "CV" + std::to_string(*cv) + "." + std::to_string(bit);
          return s;
        }
    }
  } else if (std::optional<ControlId> id = ControlId::parse(word); id && control_kind(*id)) {
    s.control = id;
    return s;
  }
  // A key of the project file that no control edits (a table the window draws, a whole group
  // of boxes beyond the bits it offers) can be read but not set.
  s.problem = texts.text(s.cv != 0 && find_cv(s.cv) ? kNoControlText : kUnknownSettingText) +
              std::string(word);
  return s;
}

std::optional<std::string> stored_setting_text(const Project& project, const NamedSetting& s,
                                               char decimalMark) {
  if (s.cv == 0) return std::nullopt;
  std::optional<std::string> stored = stored_cv_text(project, s.cv, decimalMark);
  if (!stored || !s.bit) return stored;
  if (*s.bit >= 32) return std::nullopt;
  const auto whole = static_cast<uint32_t>(round_half_even(project.cv.value(s.cv)));
  return std::to_string((whole >> *s.bit) & 1u);
}

std::optional<std::pair<ControlId, ControlValue>> setting_edit(const NamedSetting& s,
                                                               std::string_view value) {
  if (s.control) return std::pair{*s.control, ControlValue(std::string(value))};
  if (s.bit) {
    const std::string v = to_upper_ascii(trim(value));
    const bool on = v == "1" || v == "ON" || v == "TRUE" || v == "YES";
    const bool off = v == "0" || v == "OFF" || v == "FALSE" || v == "NO";
    if (!on && !off) return std::nullopt;
    if (std::optional<ControlId> id = control_for_cv_bit(s.cv, *s.bit, true)) {
      if (control_kind(*id) != ControlKind::Option) return std::pair{*id, ControlValue(on)};
      if (on) return std::pair{*id, ControlValue(true)};
    }
    if (std::optional<ControlId> id = control_for_cv_bit(s.cv, *s.bit, false); id && off)
      return std::pair{*id, ControlValue(true)};
    return std::nullopt;
  }
  std::optional<int> number = whole_number(trim(value));
  if (!number) return std::nullopt;
  if (std::optional<ControlId> id = option_for_cv_value(s.cv, *number))
    return std::pair{*id, ControlValue(true)};
  return std::nullopt;
}

std::string setting_value_text(const Project& project, const Session& session,
                               const NamedSetting& s) {
  if (!s.control && !s.bit) {
    for (int value = 0; value < 16; ++value)
      if (std::optional<ControlId> id = option_for_cv_value(s.cv, value);
          id && std::get<bool>(control_state(project, session, *id).value))
        return std::to_string(value);
    return {};
  }
  ControlId id = s.control ? *s.control : *control_for_cv_bit(s.cv, *s.bit, true);
  if (!s.control && !control_for_cv_bit(s.cv, *s.bit, true))
    id = *control_for_cv_bit(s.cv, *s.bit, false);
  const ControlState state = control_state(project, session, id);
  const bool* on = std::get_if<bool>(&state.value);
  // An option that stands for the bit being off shows the bit, not its own selection.
  if (on && s.bit && !control_for_cv_bit(s.cv, *s.bit, true)) return *on ? "0" : "1";
  return control_value_text(state);
}

std::string control_value_text(const ControlState& state) {
  if (const std::string* text = std::get_if<std::string>(&state.value)) return *text;
  if (const bool* on = std::get_if<bool>(&state.value)) return *on ? "1" : "0";
  return std::to_string(std::get<int>(state.value));
}

}  // namespace sonarik
