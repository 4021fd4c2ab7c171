#include "image/config_edit.h"

#include <charconv>

#include "core/project.h"
#include "core/project_state.h"
#include "core/session.h"
#include "image/config_controls.h"
#include "image/config_fields.h"
#include "image/config_rules.h"

namespace sonarik {

std::optional<ControlId> ControlId::parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  ControlId id;
  const size_t open = text.find('(');
  if (open == std::string_view::npos) {
    id.name = std::string(text);
  } else {
    if (text.back() != ')') return std::nullopt;
    std::string_view number = text.substr(open + 1, text.size() - open - 2);
    int index = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    if (error != std::errc() || end != number.data() + number.size() || number.empty())
      return std::nullopt;
    id.name = std::string(text.substr(0, open));
    id.index = index;
  }
  if (id.name.empty()) return std::nullopt;
  for (char c : id.name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return std::nullopt;
  // The pickers are named like the window's lists by some callers.
  if (id.name == "cmb_funktion") id.name = "uctr_funktion";
  if (id.name == "cmb_ausgang") id.name = "uctr_ausgang";
  return id;
}

std::string ControlId::text() const {
  return index ? name + "(" + std::to_string(*index) + ")" : name;
}

std::optional<ControlKind> control_kind(const ControlId& id) {
  if (const ControlSpec* controlSpec = control_spec(id)) return controlSpec->kind;
  return std::nullopt;
}

EditResult apply_edit(Project& project, Session& session, const ControlId& id,
                      const ControlValue& value) {
  return run_edit(project, session, id, value);
}

ControlState control_state(const Project& project, const Session& session, const ControlId& id) {
  return derive_state(project, session, id);
}

}  // namespace sonarik
