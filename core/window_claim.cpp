#include "core/window_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/file_stamp.h"
#include "core/paths.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;

// Every spelling of one file (relative, through links) has one claim; a name of fixed length
// keeps any path within the folder's name limits.
std::string keyed_path(const std::string& projectPath, const std::string& runtimeFolder,
                       const char* extension) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(projectPath, error);
  const std::string key = error ? projectPath : canonical.string();
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.%s", static_cast<unsigned long long>(content_hash(key)),
                extension);
  return with_trailing_separator(runtimeFolder) + name;
}

std::string claim_path(const std::string& projectPath, const std::string& runtimeFolder) {
  return keyed_path(projectPath, runtimeFolder, "window");
}

}  // namespace

WindowClaim::WindowClaim(const std::string& projectPath, const std::string& runtimeFolder)
    : claimPath_(claim_path(projectPath, runtimeFolder)) {
  std::error_code error;
  fs::create_directories(runtimeFolder, error);
  fs::permissions(runtimeFolder, fs::perms::owner_all, fs::perm_options::replace, error);
  const int fd = ::open(claimPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

WindowClaim::~WindowClaim() {
  if (fd_ < 0) return;
  ::unlink(claimPath_.c_str());
  ::close(fd_);
}

bool open_in_window(const std::string& projectPath, const std::string& runtimeFolder) {
  const int fd =
      ::open(claim_path(projectPath, runtimeFolder).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool claimed = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return claimed;
}

std::string window_channel_path(const std::string& projectPath, const std::string& runtimeFolder) {
  return keyed_path(projectPath, runtimeFolder, "channel");
}

ChannelMessage check_channel_message(std::string_view received, std::string_view expected) {
  if (!expected.starts_with(received)) return ChannelMessage::Invalid;
  return received.size() == expected.size() ? ChannelMessage::Complete : ChannelMessage::Incomplete;
}

}  // namespace sonarik
