// The project check: what would go wrong on the model if this project were written now, found
// without writing anything.
#pragma once

#include <string>
#include <vector>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

enum class Severity { Error, Warning, Note };

struct Finding {
  Severity severity = Severity::Error;
  std::string message;  // in the current language
  int slot = 0;         // the sound slot concerned, 0 for none
  int cv = -1;          // the setting concerned, -1 for none
};

// Every finding, errors first in slot and setting order. Reads the sound files once; changes
// neither the project nor any file, and asks the user nothing.
std::vector<Finding> check_project(const Project& project, const Session& session);

bool has_error(const std::vector<Finding>& findings);
// "Error", "Warning", "Note" in the current language.
std::string severity_word(Severity severity, const Session& session);
// "Sound slot 5", "CV 300" or nothing: where a finding points to.
std::string finding_place(const Finding& finding, const Session& session);

}  // namespace sonarik
