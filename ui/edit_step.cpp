#include "ui/edit_step.h"

#include "image/setting_search.h"
#include "ui/qt_text.h"

namespace sonarik {

QString edit_step_name(const LanguageTable& texts, const ControlId& control) {
  // Owners know a setting by the caption the page shows; the CV number is for the rest.
  const std::string caption = setting_caption(texts, control);
  if (!caption.empty()) return qt(caption);
  const std::string tip = control_setting_tip(texts, control);
  return qt(tip.empty() ? control.text() : tip);
}

}  // namespace sonarik
