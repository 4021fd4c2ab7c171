// The whole project over the cable: sound set, configuration files and firmware.
#pragma once

#include <optional>
#include <vector>

#include "core/project.h"
#include "link/cable_link.h"
#include "link/firmware_image.h"

namespace sonarik {

// The port must be open. In this order, each step only after the earlier ones succeeded:
//  1. the sound set in cable mode (only the changed sounds, then the new sound list);
//  2. the configuration files; the module's sounds now fit the project, so soundsChanged is
//     cleared first and the configuration goes without the sounds-changed refusal;
//  3. the firmware comparison and, when the user agrees, the update.
// Sounds go first because the configuration refers to them: a module must never hold a
// configuration for sounds it does not have. The project backup is not sent: the module never
// reads it, and a card import takes it from a card written by the card command.
// Returns false when a step failed (TransferFailed is then set and the failure was reported).
// `sentSounds`, when given, receives the slots whose sounds were sent.
bool rs232_send_project(CableLink& link, Project& project,
                        const std::optional<FirmwareImage>& firmware,
                        std::vector<int>* sentSounds = nullptr);

}  // namespace sonarik
