#include "core/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sonarik {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

static size_t last_separator(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i)
    if (is_separator(path[i - 1])) return i - 1;
  return std::string_view::npos;
}

std::string folder_part(std::string_view path) {
  size_t pos = last_separator(path);
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string file_name_part(std::string_view path) {
  size_t pos = last_separator(path);
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string native_path(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', kNativeSeparator);
  return out;
}

std::string with_trailing_separator(std::string_view folder) {
  std::string out(folder);
  if (out.empty() || !is_separator(out.back())) out.push_back(kNativeSeparator);
  return out;
}

std::string temp_folder() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  return with_trailing_separator(error ? "/tmp" : temp.string());
}

bool is_absolute_path(std::string_view path) {
  if (!path.empty() && is_separator(path[0])) return true;
  return path.size() >= 3 && path[1] == ':' && is_separator(path[2]);
}

}  // namespace sonarik
