#include "ui/config_model_adapter.h"

#include "image/config_controls.h"

namespace sonarik {

ControlId control_id(const PageControl& control) {
  return ControlId(std::string(control.name),
                   control.index >= 0 ? std::optional<int>(control.index) : std::nullopt);
}

std::string setting_tip(const PageControl& control) {
  const std::optional<ControlSpec> spec = control_spec(control_id(control));
  if (!spec) return {};
  int cv = spec->cv;
  int bit = spec->bit;
  if (spec->selected) {
    cv = spec->selected->cv;
    bit = spec->selected->bit;
  }
  if (cv <= 0) return {};
  std::string tip = "CV " + std::to_string(cv);
  if (bit >= 0 && (spec->kind == ControlKind::CheckBox || spec->kind == ControlKind::Option))
    tip += " bit " + std::to_string(bit);
  return tip;
}

}  // namespace sonarik
