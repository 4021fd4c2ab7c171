#include "ui/edit_step.h"

#include "ui/qt_text.h"

namespace sonarik {

QString edit_step_name(const LanguageTable& texts, const ControlId& control) {
  const std::string tip = control_setting_tip(texts, control);
  return qt(tip.empty() ? control.text() : tip);
}

}  // namespace sonarik
