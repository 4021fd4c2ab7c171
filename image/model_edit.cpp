#include "image/model_edit.h"

namespace sonarik {

EditResult content_edit_result(bool changed, const ControlId& control, const ControlValue& value,
                               unsigned refresh) {
  EditResult result;
  if (!changed) return result;
  ControlState state;
  state.value = value;
  if (const std::string* text = std::get_if<std::string>(&value)) state.text = *text;
  result.changes.push_back({control, std::move(state), true});
  result.refresh = refresh;
  return result;
}

EditResult edit_notes(Project& project, Session& session, const std::string& text) {
  return edit_content(project, session, ControlId("txt_notiz"), text, 0,
                      [&text](Project& p) { p.notes = text; });
}

}  // namespace sonarik
