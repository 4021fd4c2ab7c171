#include "sdcard/drive_menu.h"

#include <algorithm>

#include "core/card_size.h"

namespace sonarik {
namespace {

// A drive letter is shown as "E:", a mount folder as it is.
std::string drive_name(const std::string& root) {
  return root.size() == 1 ? root + ":" : root;
}

DriveMenuEntry entry_for(const std::string& root, const std::string& chosen,
                         const DriveInfo& info) {
  DriveMenuEntry entry{root, drive_name(root), false, root == chosen};
  if (info.removable && info.label != kExcludedDriveLabel) {
    entry.caption =
        drive_name(root) + " [" + info.label + "] (" + drive_menu_size_text(info.size) + " GB)";
    entry.enabled = true;
  }
  return entry;
}

}  // namespace

std::vector<DriveMenuEntry> drive_menu_entries(const std::vector<std::string>& roots,
                                               const std::string& chosen, const DriveProbe& probe) {
  std::vector<DriveMenuEntry> entries;
  for (const std::string& root : roots) entries.push_back(entry_for(root, chosen, probe(root)));
  const bool chosenListed = std::find(roots.begin(), roots.end(), chosen) != roots.end();
  if (!chosen.empty() && !chosenListed)
    entries.push_back({chosen, drive_name(chosen), false, true});
  return entries;
}

}  // namespace sonarik
