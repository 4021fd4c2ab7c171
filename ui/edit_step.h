// The name an edit of a page control gets in the Edit menu: the setting as owners name it
// ("CV 213", "CV 5 bit 4"), or the control's own name where it has no setting.
#pragma once

#include <QString>

#include "image/config_edit.h"

namespace sonarik {

class LanguageTable;

QString edit_step_name(const LanguageTable& texts, const ControlId& control);

}  // namespace sonarik
