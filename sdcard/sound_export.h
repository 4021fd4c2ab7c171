// The sound set export: turns the project's WAV files into the module's raw files and sound list,
// converting only the slots whose list line differs from what the card already holds.
#pragma once

#include <string>
#include <vector>

#include "core/project.h"
#include "core/session.h"
#include "link/cable_link.h"

namespace sonarik {

struct SoundExportResult {
  // The new sound list was written (and sent). False exactly when ops.transferFailed is set.
  bool completed = false;
  std::vector<int> converted;  // slots converted (and sent) in this run, in order
  std::vector<int> skipped;    // slots whose WAV file no longer had a usable format
};

// Drive mode: raw files and "sounds.cfg" go straight into `cardRoot` (a card's root folder).
// The sound-file check must have run since the last change of any slot. Failures have been
// reported to the user and set session.ops.transferFailed; the old list then stays.
SoundExportResult export_sounds(Project& project, Session& session, const std::string& cardRoot);

// Cable mode: the port is open at the chosen speed. The module's list is fetched, each changed
// raw file is made in a private temporary folder, sent and deleted, and the new list is sent last.
SoundExportResult export_sounds(Project& project, CableLink& link);

}  // namespace sonarik
