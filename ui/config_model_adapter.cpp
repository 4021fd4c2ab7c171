#include "ui/config_model_adapter.h"

namespace sonarik {

ControlId control_id(const PageControl& control) {
  return ControlId(std::string(control.name),
                   control.index >= 0 ? std::optional<int>(control.index) : std::nullopt);
}

}  // namespace sonarik
