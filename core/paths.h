// Path helpers. Project files made on Windows hold backslashes, so reading treats "\" and, on
// POSIX, "/" as separators; the program itself writes native paths.
#pragma once

#include <string>
#include <string_view>

namespace sonarik {

constexpr char kNativeSeparator = '/';

bool is_separator(char c);
// Up to and including the last separator; empty when there is none.
std::string folder_part(std::string_view path);
// After the last separator.
std::string file_name_part(std::string_view path);
// Backslashes become the native separator.
std::string native_path(std::string_view path);
// The folder with a trailing separator added when missing.
std::string with_trailing_separator(std::string_view folder);
// The system's temporary folder, ending in a separator.
std::string temp_folder();
// True for a path that names its own root: "/x", "C:\x" or "\\server\x".
bool is_absolute_path(std::string_view path);

}  // namespace sonarik
