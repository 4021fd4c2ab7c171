#include "sdcard/drive_info.h"

#include <filesystem>
#include <system_error>

namespace sonarik {

std::string drive_type_name(const DriveInfo& info) {
  if (info.removable) return "Removable";
  return info.size > 0 ? "Fixed" : "Missing";
}

DriveInfo folder_drive_info(const std::string& root) {
  DriveInfo info;
  std::error_code error;
  if (root.empty() || !std::filesystem::is_directory(root, error)) return info;
  const std::filesystem::space_info space = std::filesystem::space(root, error);
  info.removable = true;
  // A folder on a file system that cannot tell its size still holds a card's files.
  info.size = error ? 1 : static_cast<double>(space.capacity);
  return info;
}

}  // namespace sonarik
