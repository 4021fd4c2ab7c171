// What the SD area learns about the chosen card drive. Off Windows a "drive" is the folder the
// card is mounted at.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sonarik {

struct DriveInfo {
  bool removable = false;
  std::string label;  // the volume label, empty when there is none
  double size = 0;    // total bytes; 0 when the query failed
};

// Queries the file system mounted at `root`; a folder that is not a mount point, or any failure,
// gives a drive that is not removable and has size 0.
DriveInfo read_drive_info(const std::string& root);

// The mount folders of the removable drives present now, sorted.
std::vector<std::string> removable_drive_roots();

using DriveProbe = std::function<DriveInfo(const std::string& root)>;

}  // namespace sonarik
