#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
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

std::error_code last_error() {
  return {errno ? errno : EIO, std::generic_category()};
}

std::error_code write_all(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return last_error();
    written += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0 ? std::error_code() : last_error();
}

// A temporary file made by mkstemp from `pattern` (ending in XXXXXX); -1 on failure.
int make_temporary(const std::string& pattern, std::string& name) {
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd >= 0) name = buffer.data();
  return fd;
}

// Saving over a symbolic link replaces what the link points to, not the link itself.
// A chain of links is followed a bounded number of steps, so a loop of links cannot hang.
std::string resolved_target(const std::string& path) {
  fs::path resolved = path;
  std::error_code error;
  for (int step = 0; step < 16 && fs::is_symlink(resolved, error); ++step) {
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) break;
    resolved = target.is_absolute() ? target : resolved.parent_path() / target;
  }
  return resolved.string();
}

bool has_random_tail(std::string_view name, size_t length) {
  if (name.size() != length) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// The temporaries of `path` that a killed run left behind.
void remove_stale_temporaries(const std::string& path) {
  const std::string folder = folder_part(path).empty() ? "." : folder_part(path);
  const std::string prefix = "." + file_name_part(path) + std::string(kTemporaryMarker);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    if (name.starts_with(prefix) &&
        has_random_tail(std::string_view(name).substr(prefix.size()), kRandomLength) &&
        entry.is_regular_file(ignored))
      fs::remove(entry.path(), ignored);
  }
}

}  // namespace

std::error_code write_file_atomically(const std::string& requestedPath, std::string_view bytes) {
  const std::string path = resolved_target(requestedPath);
  const std::string folder = folder_part(path);
  std::string temp;
  const int fd = create_temporary_beside(path, temp);
  if (fd < 0) return last_error();

  struct stat old {};
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  std::error_code error = write_all(fd, bytes);
  if (!error && ::fchmod(fd, mode) != 0) error = last_error();
  if (::close(fd) != 0 && !error) error = last_error();
  if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = last_error();
  if (error) {
    std::remove(temp.c_str());
    return error;
  }
  sync_folder(folder);
  return {};
}

std::error_code probe_folder_writable(const std::string& folder) {
  // Named like any temporary of ours, so one that a kill left behind goes with the next probe.
  std::string probe;
  const int fd = create_temporary_beside(folder + "sonarik-probe", probe);
  if (fd < 0) return last_error();
  ::close(fd);
  std::error_code error;
  fs::remove(probe, error);
  return error;
}

int create_temporary_beside(const std::string& path, std::string& name) {
  remove_stale_temporaries(path);
  return make_temporary(folder_part(path) + "." + file_name_part(path) +
                            std::string(kTemporaryMarker) + std::string(kRandomLength, 'X'),
                        name);
}

void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace sonarik
