// The rules of the configuration page on the model: the edit run behind apply_edit and the
// derivation of what each control shows, enabled and visible included.
#pragma once

#include "image/config_edit.h"

namespace sonarik {

EditResult run_edit(Project& project, Session& session, const ControlId& id,
                    const ControlValue& value);

ControlState derive_state(const Project& project, const Session& session, const ControlId& id);

}  // namespace sonarik
