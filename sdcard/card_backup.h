// The card's backup folder: the project file and the WAV files it names, so that the project can
// be recovered from the card alone.
#pragma once

#include <string>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

inline constexpr const char* kCardBackupFolder = "backup";

// Refreshes `cardRoot`/backup: copies the WAV files of the slots whose sound list line changed
// since the last backup, rewrites the backup's sound list and writes the project file there in
// backup mode. A failure is reported and stops; true when everything was written.
bool backup_to_card(Project& project, Session& session, const std::string& cardRoot);

}  // namespace sonarik
