// Removable drives on this system: the mounted volumes whose block device is a card reader or USB
// mass storage. Off Windows a drive is named by the folder it is mounted at.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"
#include "sdcard/drive_info.h"

namespace sonarik {

// Queries the file system mounted at `root`; a folder that is not a mount point, or any failure,
// gives a drive that is not removable and has size 0.
DriveInfo read_drive_info(const std::string& root);

// The mount folders of the removable drives present now, sorted.
std::vector<std::string> removable_drive_roots();

// Sets the volume label of the card mounted at `root`, after the user confirmed a question naming
// the device. Refuses, with the reason, a drive that is not removable. True when the label is set.
bool set_card_label(Session& session, const std::string& root, const std::string& label);

// Formats the card mounted at `root` as FAT labelled "QTX-1" and mounts it again, after the user
// confirmed a question naming the device. Refuses, with the reason, a drive that is not removable.
bool format_card(Session& session, const std::string& root);

// The steps below the two above, for a device or an image file: through udisks where it runs,
// else with mkfs.vfat and fatlabel. A failure is told to the user.
bool format_fat_volume(Session& session, const std::string& device, const std::string& label);
bool set_fat_label(Session& session, const std::string& device, const std::string& label);

}  // namespace sonarik
