#include "core/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "core/paths.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;

constexpr auto kRetryPause = std::chrono::milliseconds(10);

std::error_code last_error() {
  return {errno ? errno : EIO, std::generic_category()};
}

// Every spelling of one file (relative, through links, with "..") shares one lock.
std::string lock_target(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path : canonical.string();
}

// Whether the lock file under `fd` still has its name: a holder removes the file when it lets
// go, and whoever locked the removed file must start again with a new one.
bool still_named(int fd, const std::string& lockPath) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A folder that is missing or takes no new file takes no save either: the save says why.
bool no_lock_needed(int error) {
  return error == EACCES || error == EROFS || error == EPERM || error == ENOENT || error == ENOTDIR;
}

}  // namespace

std::string writer_lock_path(const std::string& file) {
  return folder_part(file) + "." + file_name_part(file) + ".sonarik-lock";
}

WriterLock::WriterLock(const std::string& path, std::chrono::milliseconds wait)
    : lockPath_(writer_lock_path(lock_target(path))) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (!no_lock_needed(errno)) error_ = last_error();
      return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (still_named(fd, lockPath_)) {
        fd_ = fd;
        return;
      }
      ::close(fd);
      continue;
    }
    const int lockError = errno;
    ::close(fd);
    if (lockError != EWOULDBLOCK && lockError != EINTR) {
      // A file system without locks: nothing to serialize with, as before.
      if (lockError == ENOLCK || lockError == EOPNOTSUPP) return;
      error_ = {lockError, std::generic_category()};
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      error_ = std::make_error_code(std::errc::resource_unavailable_try_again);
      return;
    }
    // Polled rather than blocked on, so the wait has its bound.
    std::this_thread::sleep_for(kRetryPause);
  }
}

WriterLock::~WriterLock() {
  if (fd_ < 0) return;
  // Removed while still locked, so a waiter that then gets the old file sees it has no name.
  ::unlink(lockPath_.c_str());
  ::close(fd_);
}

}  // namespace sonarik
