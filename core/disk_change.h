// Whether the open project's file was changed by another program since the window opened or
// saved it, and what the user wants done about it. Another program's save, or a `set` from a
// script, must never be overwritten silently.
#pragma once

#include <string>

#include "core/file_stamp.h"
#include "core/project.h"
#include "core/session.h"

namespace sonarik {

enum class DiskChangeChoice { KeepMine, Reload, SaveMineAs };

// Asked when another program changed the project's file: without unsaved edits, reload or
// not; with them, reload (losing them), keep them, or save them under another name.
DiskChangeChoice ask_about_changed_file(const Project& project, Session& session);

enum class OpenElsewhereChoice { ReadOnly, BringForward, DontOpen };

// Asked when the file just opened is open in another running window: open it here read-only,
// bring that window forward instead, or neither.
OpenElsewhereChoice ask_about_file_open_elsewhere(const std::string& path, Session& session);

// The one save of the project to its own file. The writers' lock is held from the last look at
// the file to the rename, so that neither a change the watch missed nor a script's `set` that
// lands meanwhile is replaced without asking; the question itself is asked without the lock, so
// a waiting script is not held up by it. `known` is the file as this program last read or wrote
// it and becomes the saved file. False when nothing was saved (the user declined, another
// program held the lock too long, the write failed); a version the user declined to replace is
// put in `declined`, so that the watch need not tell of it again.
bool save_checked(Project& project, Session& session, FileStamp& known,
                  FileStamp* declined = nullptr);

}  // namespace sonarik
