// The port list as the user meets it: "Automatic", then the serial devices the system has, each
// shown by its device path and what the system says about it, and any device path typed in.
// The choice is kept as a device path; the port number stays beside it for older settings files.
#pragma once

#include <string>
#include <vector>

#include "core/app_settings.h"
#include "link/port_directory.h"

namespace sonarik {

// Between a device path and its description in the list.
inline constexpr const char* kPortCaptionSeparator = " \u2014 ";

// The caption of a present device: "/dev/ttyUSB0 — FT232R USB UART", or the path alone.
std::string port_caption(const PortEntry& entry);

enum class PortChoiceResult { Chosen, Refused };

// Applies what the user picked or typed: empty or `automatic` searches; a caption of a present
// device or its path chooses that device; a number 1..32 chooses that numbered port as older
// versions did; anything else is taken as a device path. A text with control characters is
// refused (it could not be kept in the settings file) and the settings stay as they were.
PortChoiceResult choose_port_text(AppSettings& settings, const std::string& text,
                                  const std::string& automatic,
                                  const std::vector<PortEntry>& present);

// The list row that shows the current choice: 0 automatic, i + 1 for present[i]; -1 when the
// choice is not in the list (a typed path of a device that is absent, a number beyond the list).
int chosen_port_row(const AppSettings& settings, const std::vector<PortEntry>& present);

// How the list shows a choice that is not one of its rows.
std::string chosen_port_text(const AppSettings& settings);

}  // namespace sonarik
