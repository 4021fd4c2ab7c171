// Resetting the module's throttle channel set-up.
#pragma once

#include "link/cable_link.h"

namespace sonarik {

// Opens the port, sends the reset command and closes the port; reports the outcome.
void reset_throttle_setup(CableLink& link);

}  // namespace sonarik
