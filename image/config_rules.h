// The rules of the configuration page on the model: what one edit writes and what its rules do,
// and the derivation of what each control shows, enabled and visible included. apply_edit
// (config_edit.cpp) wraps a run in what every edit reports.
#pragma once

#include <optional>

#include "image/config_edit.h"

namespace sonarik {

// Why the edit path cannot take this value for this control at all: the refusal, or nothing.
std::optional<EditResult> refused_before_rules(const Session& session, const ControlId& id,
                                               const ControlValue& value);

// What the rules did with one edit: acceptance or refusal, refresh bits and notices (the
// changed controls are the edit path's to find), and whether a command marked the project
// changed itself.
struct RuleRun {
  EditResult result;
  bool markedByCommand = false;
};
RuleRun run_rules(Project& project, Session& session, const ControlId& id,
                  const ControlValue& value);

ControlState derive_state(const Project& project, const Session& session, const ControlId& id);

}  // namespace sonarik
