#include "image/config_edit.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/project.h"
#include "core/project_state.h"
#include "core/session.h"
#include "core/text.h"
#include "image/config_controls.h"
#include "image/config_fields.h"
#include "image/config_rules.h"
#include "image/output_types.h"
#include "image/setting_search.h"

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

namespace {

std::string edit_step_name(const LanguageTable& texts, const ControlId& control) {
  // Owners know a setting by the caption the page shows; the CV number is for the rest.
  const std::string caption = setting_caption(texts, control);
  if (!caption.empty()) return caption;
  const std::string tip = control_setting_tip(texts, control);
  return tip.empty() ? control.text() : tip;
}

}  // namespace

// Every edit reports the same way: the controls whose state differs from before it, the
// project marked changed once when anything it holds changed, and the name of its step.
EditResult apply_edit(Project& project, Session& session, const ControlId& id,
                      const ControlValue& value) {
  if (std::optional<EditResult> refusal = refused_before_rules(session, id, value)) return *refusal;
  const CvSettings before = project.cv;
  const std::array<std::string, kOutputCount> remarksBefore = project.outputRemarks;
  const std::vector<ControlId>& all = config_controls();
  std::vector<ControlState> states;
  states.reserve(all.size());
  for (const ControlId& control : all) states.push_back(derive_state(project, session, control));

  RuleRun run = run_rules(project, session, id, value);
  EditResult& result = run.result;
  if (!result.accepted) return result;
  for (size_t i = 0; i < all.size(); ++i) {
    ControlState now = derive_state(project, session, all[i]);
    if (now == states[i]) continue;
    const bool valueChanged = now.value != states[i].value || now.text != states[i].text;
    result.changes.push_back({all[i], std::move(now), valueChanged});
  }
  const bool edited = !(project.cv == before) || project.outputRemarks != remarksBefore;
  if (edited && !project.loading && !run.markedByCommand) mark_changed(project, session);
  const bool reset = control_kind(id) == ControlKind::Button;
  result.stepName =
      edit_step_name(session.texts, !reset                   ? id
                                    : result.changes.empty() ? ControlId()
                                                             : result.changes.front().id);
  return result;
}

int control_number(const ControlValue& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return static_cast<int>(std::lround(number_rule(comma_to_dot(std::get<std::string>(value)))));
}

bool control_on(const ControlValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) {
    const std::string t = to_upper_ascii(trim(*s));
    return t == "1" || t == "ON" || t == "TRUE" || t == "YES";
  }
  return control_number(value) != 0;
}

std::vector<ControlChange> refresh_all(Project& project, Session& session) {
  for (int output = 0; output < kOutputCount; ++output)
    apply_output_type(project, session.texts, output);
  std::vector<ControlChange> all;
  for (const ControlId& id : config_controls())
    all.push_back({id, derive_state(project, session, id), true});
  return all;
}

ControlState control_state(const Project& project, const Session& session, const ControlId& id) {
  return derive_state(project, session, id);
}

}  // namespace sonarik
