// Where the configuration page's table meets the edit path: the id under which the edit path
// knows a control, and the setting a control's tool tip names.
#pragma once

#include <string>

#include "core/config_page_table.h"
#include "image/config_edit.h"

namespace sonarik {

ControlId control_id(const PageControl& control);

// "CV 213", "CV 5 bit 4": how owners name the setting behind a control; empty for none.
std::string setting_tip(const PageControl& control);

}  // namespace sonarik
