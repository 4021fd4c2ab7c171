// The editors beside the configuration page (the sequence editors, the notes, the sound slots)
// edit the project as the page does: a function on the model applies the edit, marks the project
// changed when its content changed (ContentEdit) and returns an EditResult. Its one change names
// the edited control by the window's object name, with the value the user gave it; none when
// the edit left the content as it was. `refresh` names the views that follow the edit.
#pragma once

#include "core/content_edit.h"
#include "image/config_edit.h"

namespace sonarik {

// Whether an edit changed the project.
inline bool changed_anything(const EditResult& result) {
  return !result.changes.empty();
}

// The result of an edit that changed the content (`changed`) or not.
EditResult content_edit_result(bool changed, const ControlId& control, const ControlValue& value,
                               unsigned refresh);

// Runs `edit(project)` as one user edit and reports it.
template <class Edit>
EditResult edit_content(Project& project, Session& session, const ControlId& control,
                        const ControlValue& value, unsigned refresh, Edit&& edit) {
  ContentEdit content(project, session);
  edit(project);
  return content_edit_result(content.finish(), control, value, refresh);
}

// The notes `txt_notiz` now read `text` (CR LF line ends, as the project file keeps them).
EditResult edit_notes(Project& project, Session& session, const std::string& text);

}  // namespace sonarik
