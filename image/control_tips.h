// The tool tip of a control of the configuration page. What it says depends on the project:
// a function picker names the sound file behind its function, an output's brightness list and
// parameter fields say what they mean for the output's type, a long output remark shows in
// full; every control then names the setting behind it the way owners do ("CV 213").
#pragma once

#include <string>

#include "image/config_edit.h"

namespace sonarik {

class LanguageTable;
struct Project;

std::string control_tool_tip(const Project& project, const LanguageTable& texts,
                             const ControlId& id);

}  // namespace sonarik
