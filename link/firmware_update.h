// Updating the module's firmware over the cable.
#pragma once

#include <optional>

#include "link/cable_link.h"
#include "link/firmware_image.h"

namespace sonarik {

// The port must be open. Compares the module's firmware key with the image's; when they differ
// and the user agrees, sends the image, reads it back and, when the copy is identical, tells the
// module to install it. Without an image it says so and does nothing else. A copy that differs
// is reported as a failure. Returns whether the module now runs the image's firmware (it already
// did, or it was installed); false also when the user declined.
bool rs232_firmware_update(CableLink& link, const std::optional<FirmwareImage>& image);

}  // namespace sonarik
