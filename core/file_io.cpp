#include "core/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sonarik {

bool read_file_bytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::error_code error;
  if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, error))
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  bytes = std::move(content);
  return true;
}

}  // namespace sonarik
