// Sending the project's configuration (config.cfg, a_seq.cfg, f_seq.cfg) over the cable.
#pragma once

#include <functional>
#include <string>

#include "core/project.h"
#include "link/cable_link.h"

namespace sonarik {

// Writes the three configuration files into a folder; false when it failed (and said so).
using ModuleImageWriter = std::function<bool(Project&, Session&, const std::string& folder)>;

// The port must be open. Refuses while sounds were changed; otherwise builds the images and sends
// each file, the next one also after a failed one; TransferFailed when any failed. Raised errors
// reach the caller.
void rs232_send_configuration(CableLink& link, Project& project);
void rs232_send_configuration(CableLink& link, Project& project, const ModuleImageWriter& write);

// The frame of a cable command: open the port, run the steps unless the open failed, close the
// port, also after a raised error (which is reported). False when anything failed.
bool run_cable_command(CableLink& link, const std::function<void()>& steps);

}  // namespace sonarik
