// The file commands of the main window as logic over the Host: new, open, save, save as, recent
// file n, the unsaved-changes question and the reset buttons.
#pragma once

#include <functional>
#include <string>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

bool command_save(Project& project, Session& session);
bool command_save_as(Project& project, Session& session);

// How a command saves when the user answers Yes to the unsaved-changes question: the window
// passes its own save, which looks for another program's change of the file first.
using SaveFirst = std::function<bool(Project&, Session&)>;

// Asked before a command replaces the project. Returns false when the user chose Cancel, or
// chose Yes and nothing was saved (the command ends, the edits stay); No goes on without saving.
bool confirm_unsaved_changes(Project& project, Session& session,
                             const SaveFirst& save = command_save);

// Each returns true when the command did what it is for (a project was made, loaded or saved).
bool command_new_project(Project& project, Session& session, const SaveFirst& save = command_save);
bool command_open(Project& project, Session& session, const SaveFirst& save = command_save);
// Open without the dialog: the path comes from the caller (command line, drop, start-up).
bool command_open_path(Project& project, Session& session, const std::string& path);
bool command_open_recent(Project& project, Session& session, int n /*1..8*/,
                         const SaveFirst& save = command_save);
// Reset button `button` (0..17): asks first where the group does, then writes the group and
// marks the project changed.
bool command_reset_group(Project& project, Session& session, int button, int shown = 0);

// True when `path` names a file in the card's backup folder, which must not be opened as a
// project (the next card write replaces it).
bool is_card_backup_file(const Session& session, const std::string& path);
// True when a project may not be saved at `path` (below the install folder, or a read-only folder;
// a missing folder is not protected, its save reports it missing).
bool is_protected_target(const Session& session, const std::string& path);

}  // namespace sonarik
