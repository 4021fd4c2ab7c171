// The drive entries of the SD card menu, as data: the window only turns them into menu items.
#pragma once

#include <string>
#include <vector>

#include "sdcard/drive_info.h"

namespace sonarik {

struct DriveMenuEntry {
  std::string root;  // what choosing the entry stores as the SD drive
  std::string caption;
  bool enabled = false;
  bool checked = false;
};

// A drive the user keeps for other files; it is never offered as the module's card.
inline constexpr const char* kExcludedDriveLabel = "USB-STICK";

// One entry per root, in the given order, followed by the chosen drive when it is not among them
// (disabled, so the user still sees which drive is chosen). A removable drive shows its label and
// size and can be chosen; any other shows only its name and cannot. A drive letter is named "E:".
std::vector<DriveMenuEntry> drive_menu_entries(const std::vector<std::string>& roots,
                                               const std::string& chosen, const DriveProbe& probe);

}  // namespace sonarik
