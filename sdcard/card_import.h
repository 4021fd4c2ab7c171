// Recreating a project from a module's SD card: the card's project backup "projekt.bak" becomes
// the new project file, and every slot's raw file becomes a WAV file beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

inline constexpr int kWavHeaderSize = 44;

// The 44-byte PCM WAV header (16-bit mono, 44100 Hz) for `rawLength` bytes of raw samples.
std::string raw_wav_header(uint32_t rawLength);

// Imports from the card whose root folder is `cardRoot`. `target` is the new project file; without
// it the user chooses one in the save dialog; an existing target is only replaced after a Yes.
// Sounds are written under names that replace no file. Refusals and failures are shown to the
// user; a failure removes the files the import wrote. Returns true
// when the new project was loaded into `project` (every volume 100, not marked changed).
bool import_from_card(Project& project, Session& session, const std::string& cardRoot,
                      const std::optional<std::string>& target = std::nullopt);

}  // namespace sonarik
