#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/paths.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

// The part between the target's name and mkstemp's six random characters. A name no user gives
// a file, so removing leftovers of this pattern never touches a user's own files.
constexpr std::string_view kTemporaryMarker = ".sonarik-";
constexpr size_t kRandomLength = 6;
// A temporary without a live writer's lock, or of a release that took none, this old is left
// over: no save or card write takes that long.
constexpr time_t kAbandonedAfterSeconds = 60 * 60;

std::error_code last_error() {
  return {errno ? errno : EIO, std::generic_category()};
}

// A temporary file made by mkstemp from `pattern` (ending in XXXXXX); -1 on failure.
int make_temporary(const std::string& pattern, std::string& name) {
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd >= 0) name = buffer.data();
  return fd;
}

bool is_random_tail(std::string_view tail, size_t length, bool hexOnly) {
  if (tail.size() != length) return false;
  for (char c : tail) {
    const bool fits = hexOnly
                          ? std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')
                          : std::isalnum(static_cast<unsigned char>(c));
    if (!fits) return false;
  }
  return true;
}

// Today's temporaries: "." + the target's name + the marker + the random tail, of any target in
// the folder, since the marker is ours alone.
bool is_current_temporary(std::string_view name) {
  if (name.size() < 2 + kTemporaryMarker.size() + kRandomLength || name.front() != '.')
    return false;
  const std::string_view tail = name.substr(name.size() - kRandomLength);
  return name.substr(0, name.size() - kRandomLength).ends_with(kTemporaryMarker) &&
         is_random_tail(tail, kRandomLength, false);
}

// Older releases named their temporaries so; `target` is the name of the file being written.
// Each pattern holds the target's own name or a marker no user gives a file.
bool is_older_temporary(std::string_view name, std::string_view target) {
  struct Pattern {
    std::string before;
    std::string_view after;
    size_t length;
    bool hexOnly;
  };
  const Pattern patterns[] = {
      {"." + std::string(target) + ".", "", kRandomLength, false},  // saves: ".truck.qtx.Ab12Cd"
      {std::string(target) + ".", ".part", 8, true},       // card writes: "042.raw.0badf00d.part"
      {".sonarik-probe-", "", kRandomLength, false},       // the folder probe
      {".sonarik-conversion-", "", kRandomLength, false},  // a sound conversion
  };
  for (const Pattern& p : patterns)
    if (name.size() == p.before.size() + p.length + p.after.size() && name.starts_with(p.before) &&
        name.ends_with(p.after) &&
        is_random_tail(name.substr(p.before.size(), p.length), p.length, p.hexOnly))
      return true;
  return false;
}

bool is_old(const struct stat& info) {
  return ::time(nullptr) - info.st_mtime > kAbandonedAfterSeconds;
}

// Today's temporary is removed when no writer holds its lock (a kill releases it); it is removed
// while this run holds the lock, so a writer that takes the lock after it finds its file gone.
// On a file system without locks only its age tells.
void remove_if_unlocked(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (locked || (errno != EWOULDBLOCK && is_old(info))) ::unlink(file.c_str());
  }
  ::close(fd);
}

// Older releases took no lock: only an old leftover of theirs is surely abandoned.
void remove_if_old(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && is_old(info))
    ::unlink(file.c_str());
}

// The temporaries in the folder of `path` that killed runs left behind.
void remove_stale_temporaries(const std::string& path) {
  const std::string folder = folder_part(path).empty() ? "." : folder_part(path);
  const std::string target = file_name_part(path);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (is_current_temporary(name))
      remove_if_unlocked(entry.path());
    else if (is_older_temporary(name, target))
      remove_if_old(entry.path());
  }
}

// Locks a new temporary against the cleaning of another run. Such a run may have removed the
// file between its creation and the lock: then the caller makes another one.
bool lock_temporary(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return true;  // no locks here: the age rule protects the file
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

class TargetCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "sonarik-target"; }
  std::string message(int) const override {
    return "not a regular file: only a file is replaced, never a device, pipe or folder";
  }
};

}  // namespace

// Why `path` must not be replaced, if it must not: a rename would put a regular file in place of
// a device or a pipe (as root, even of the system's own /dev/null), and a user who took the
// write permission from a file asked that it stay as it is, as an editor respects.
std::error_code refusal_to_replace(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};  // a new file
  if (S_ISLNK(info.st_mode)) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  if (!S_ISREG(info.st_mode)) return not_a_regular_file();
  // The write bits count for everyone, also for root, whom the access check lets through.
  if ((info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return std::make_error_code(std::errc::permission_denied);
  return {};
}

std::error_code not_a_regular_file() {
  static const TargetCategory category;
  return {1, category};
}

mode_t new_file_mode() {
  // umask can only be read by setting it; set back at once, before any file is made.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

std::error_code probe_folder_writable(const std::string& folder) {
  // Named like any temporary of ours, so one that a kill left behind goes with the next probe.
  std::string probe;
  const int fd = create_temporary_beside(folder + "sonarik-probe", probe);
  if (fd < 0) return last_error();
  std::error_code error;
  fs::remove(probe, error);  // before the close, while the lock still guards it
  ::close(fd);
  return error;
}

int create_temporary_beside(const std::string& path, std::string& name, bool clearLeftovers) {
  if (clearLeftovers) remove_stale_temporaries(path);
  const std::string pattern = folder_part(path) + "." + file_name_part(path) +
                              std::string(kTemporaryMarker) + std::string(kRandomLength, 'X');
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = make_temporary(pattern, name);
    if (fd < 0 || lock_temporary(fd)) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace sonarik
