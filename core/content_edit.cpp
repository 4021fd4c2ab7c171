#include "core/content_edit.h"

#include <algorithm>

#include "core/edit_history.h"
#include "core/project_state.h"

namespace sonarik {
namespace {

// The module gets a slot's sound again only when its file or its volume changed.
bool sounds_differ(const Project& a, const Project& b) {
  return !std::equal(a.soundSlots.begin(), a.soundSlots.end(), b.soundSlots.begin(),
                     b.soundSlots.end(), [](const SoundSlot& x, const SoundSlot& y) {
                       return x.fileName == y.fileName && x.volume == y.volume;
                     });
}

}  // namespace

ContentEdit::ContentEdit(Project& project, Session& session)
    : project_(project), session_(session) {
  copy_content(before_, project);
}

bool ContentEdit::changed() const {
  return !same_content(project_, before_);
}

bool ContentEdit::finish() {
  if (!changed()) return false;
  if (sounds_differ(project_, before_)) project_.soundsChanged = true;
  mark_changed(project_, session_);
  return true;
}

}  // namespace sonarik
