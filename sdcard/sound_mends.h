// The mends the owner asks for from the sound view or the command line, never made on their own:
// a crossfaded loop in a new file for a seam that clicks, and a slot volume that brings a sound
// to its group's level. Both change the project through the sound list's own edits.
#pragma once

#include <string>

#include "core/project.h"
#include "core/session.h"
#include "sdcard/sound_levels.h"

namespace sonarik {

struct LoopMend {
  bool ok = false;
  std::string path;     // the new file the slot now plays
  std::string message;  // why it failed, in the user's words
};

// Writes the slot's sound crossfaded into a new file beside it; the slot then plays that file.
// The original file stays as it was.
LoopMend mend_loop_seam(Project& project, Session& session, int slot);

// Gives the slot its suggested volume, as typing it into the volume box does; false when there
// is none to give.
bool apply_suggested_volume(Project& project, Session& session, const SlotMeasurements& sounds,
                            int slot);

}  // namespace sonarik
