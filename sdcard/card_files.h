// The module's own files on the card besides the sound set: the images, the patch of plw.cfg and
// the firmware image.
#pragma once

#include <string>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

inline constexpr const char* kCardSettingsName = "plw.cfg";

// Writes config.cfg, a_seq.cfg and f_seq.cfg into `cardRoot`, patches the volume into plw.cfg and
// writes `firmware` as firmware.bin when its key differs from the card's (an empty `firmware`
// leaves the card's file alone). A failure is reported, sets ops.transferFailed and stops; a
// failed image build touches no file of the card. True when everything was written.
bool write_card_files(Project& project, Session& session, const std::string& cardRoot,
                      const std::string& firmware);

}  // namespace sonarik
