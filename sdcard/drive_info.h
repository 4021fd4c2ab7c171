// What the program learns about the drive the user chose as the module's SD card. Off Windows a
// drive is the folder the card is mounted at; a card may also be any folder given by the user.
#pragma once

#include <functional>
#include <string>

namespace sonarik {

struct DriveInfo {
  bool removable = false;
  std::string label;         // the volume label, empty when there is none
  double size = 0;           // total bytes; 0 when the query failed
  std::string fileSystem{};  // "vfat", "exfat", ...; empty when unknown
  std::string device{};      // the block device ("/dev/sdb1"); empty for a plain folder
};

using DriveProbe = std::function<DriveInfo(const std::string& root)>;

// The SD commands are offered only for a removable drive that reports a size.
inline bool card_present(const DriveInfo& info) {
  return info.removable && info.size > 0;
}

// "Removable", "Fixed" or "Missing", the names the SD area shows for a drive.
std::string drive_type_name(const DriveInfo& info);

// A folder the user named as the card root (a command-line option, a test): it counts as a
// removable card when it is an existing folder, sized by the file system that holds it.
DriveInfo folder_drive_info(const std::string& root);

}  // namespace sonarik
