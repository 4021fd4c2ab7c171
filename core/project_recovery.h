// The window's recovery of unsaved work: what the copy holds, and the offer to restore it at
// start-up after a run that did not end normally.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "core/project.h"
#include "core/recovery_store.h"
#include "core/session.h"

namespace sonarik {

// The bytes a save of the project to its own file would write (a new project: as if saved in
// no folder, so every sound keeps its full path).
std::string recovery_copy_bytes(const Project& project, char decimalMark);

// "Restore unsaved changes of truck.qtx from 14:32?"; a copy of an earlier day names the day
// ("2026-12-11 14:32").
std::string recovery_question(const Session& session, const RecoveredCopy& copy, std::time_t now);

// Offers the copies that ended runs left, newest first, until one is restored. A restored copy
// shows as the changed, unsaved project of its original file; it becomes this run's copy before
// the old one goes, so a second crash loses nothing either. Declined copies are removed.
// Returns true when a copy was restored; `base` then tells the original file as the edits
// started from it, when the copy knows.
bool offer_recovery(Project& project, Session& session, RecoveryStore& store,
                    std::optional<FileStamp>* base = nullptr);

}  // namespace sonarik
