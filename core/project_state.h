// Small operations on the open project that several commands share.
#pragma once

#include <string>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

// "name - QTX-1 Sonarik V1.40a" for a project with a file, the version text alone otherwise.
std::string window_caption(const Project& project);

// The project now belongs to `path`: file path, folder, caption and folder label follow it.
void adopt_file_path(Project& project, Host& host, const std::string& path);

// An edit: the project is changed, and unless it is being filled by the program the status line
// says so.
void mark_changed(Project& project, Session& session);

}  // namespace sonarik
