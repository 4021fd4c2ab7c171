#include "core/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/paths.h"

namespace sonarik {
namespace {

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

}  // namespace

std::error_code write_file_atomically(const std::string& path, std::string_view bytes) {
  std::string folder = folder_part(path);
  std::string pattern = folder + "." + file_name_part(path) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return last_error();
  const std::string temp(name.data());

  struct stat old {};
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  std::error_code error = write_all(fd, bytes);
  if (!error && ::fchmod(fd, mode) != 0) error = last_error();
  if (::close(fd) != 0 && !error) error = last_error();
  if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = last_error();
  if (error) std::remove(temp.c_str());
  return error;
}

}  // namespace sonarik
