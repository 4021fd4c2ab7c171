// The name an edit of a page control gets in the Edit menu: the caption the page shows for it
// ("Brake light threshold"), else the setting's number ("CV 213", "CV 5 bit 4"), else the
// control's own name.
#pragma once

#include <QString>

#include "image/config_edit.h"

namespace sonarik {

class LanguageTable;

QString edit_step_name(const LanguageTable& texts, const ControlId& control);

}  // namespace sonarik
