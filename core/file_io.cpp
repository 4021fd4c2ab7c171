#include "core/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sonarik {

bool read_file_bytes(const std::string& path, std::string& bytes, uintmax_t maxBytes) {
  bytes.clear();
  std::error_code error;
  if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, error))
    return false;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > maxBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The file may grow while it is read: never more than the limit.
  std::string content(static_cast<size_t>(size), '\0');
  in.read(content.data(), static_cast<std::streamsize>(size));
  content.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) return false;
  bytes = std::move(content);
  return true;
}

std::string numbered_file_name(const std::string& name, int n) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name + "-" + std::to_string(n);
  return name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
}

std::string free_file_name(const std::string& folder, const std::string& name,
                           const std::set<std::string>& taken) {
  const auto free = [&](const std::string& candidate) {
    std::error_code error;
    return !taken.contains(candidate) &&
           !std::filesystem::exists(std::filesystem::symlink_status(folder + candidate, error));
  };
  std::string candidate = name;
  for (int n = 2; !free(candidate); ++n) candidate = numbered_file_name(name, n);
  return candidate;
}

}  // namespace sonarik
