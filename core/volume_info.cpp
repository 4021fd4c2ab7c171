/*
 * Finds the label of the file system holding a folder by matching the folder's device number
 * against the block devices listed under /dev/disk/by-label, then undoing udev's "\xHH" escapes in
 * the matching link name.
 */
#include "core/volume_info.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sonarik {
namespace {

// udev writes labels with "\xHH" escapes for blanks and other unsafe characters.
std::string unescape_udev(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // The escape needs "\x" plus two more characters; "My\x20Card" becomes "My Card". A shorter
    // tail is copied as it is.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
      out.push_back(static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(name[i]);
    }
  }
  return out;
}

}  // namespace

std::string volume_label(const std::string& folder) {
  struct stat target {};
  if (::stat(folder.c_str(), &target) != 0) return {};
  std::error_code error;
  // The error_code overload leaves the loop empty when the listing is missing, so the label is
  // then empty.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
    struct stat device {};
    if (::stat(entry.path().c_str(), &device) == 0 && S_ISBLK(device.st_mode) &&
        device.st_rdev == target.st_dev)
      return unescape_udev(entry.path().filename().string());
  }
  return {};
}

}  // namespace sonarik
