// Where the configuration page's table meets the edit path: the id under which the edit path
// knows a control.
#pragma once

#include "image/config_edit.h"
#include "image/config_page_table.h"

namespace sonarik {

ControlId control_id(const PageControl& control);

}  // namespace sonarik
