// One user edit of the project's content, from any editor. It takes the content before the edit;
// finish() marks the project changed when the content differs afterwards, and its sounds for
// export when a slot's file or volume differs. Every editor decides "changed" this way, so an
// edit that leaves everything as it was marks nothing.
#pragma once

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

class ContentEdit {
 public:
  ContentEdit(Project& project, Session& session);

  // Whether the content differs from before the edit.
  bool changed() const;
  // Marks the project (the changed message, `changed`, `soundsChanged`) when the content differs;
  // returns whether it did.
  bool finish();

 private:
  Project& project_;
  Session& session_;
  Project before_;
};

}  // namespace sonarik
