// Module settings named as owners and scripts name them: "CV213" (a whole setting), "CV5.4"
// (one bit of a check box group or option pair), "CV1111" (an option group by its value), or a
// control's own name ("txt_cv(213)", "chk_cv005(4)", "cmb_akku"). Each name leads to the
// control the window edits, so a named edit takes exactly the window's edit path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "image/config_edit.h"

namespace sonarik {

struct NamedSetting {
  std::optional<ControlId> control;  // the control that edits it whole
  int cv = 0;
  std::optional<int> bit;  // CVnnn.b: the bit the value switches
  std::string problem;     // why the name names nothing editable; empty when it does
};

NamedSetting parse_setting_name(const LanguageTable& texts, std::string_view word);

// The control and value one SETTING=VALUE edit goes through; nothing when the value cannot name
// one (a bit switched to a state no option stands for, an option value that does not exist).
std::optional<std::pair<ControlId, ControlValue>> setting_edit(const NamedSetting& setting,
                                                               std::string_view value);

// The setting as its control shows it: the field's text, a box's "1" or "0", a list's row.
std::string setting_value_text(const Project& project, const Session& session,
                               const NamedSetting& setting);

// A setting that no control shows (`setting` names a project setting but has a problem): its
// value as the project file stores it, or the named bit of it as "0" or "1". Nothing for a
// name that is no project setting.
std::optional<std::string> stored_setting_text(const Project& project, const NamedSetting& setting,
                                               char decimalMark);

// A control state's value as text: the field's text, "1" or "0", the row or number.
std::string control_value_text(const ControlState& state);

}  // namespace sonarik
