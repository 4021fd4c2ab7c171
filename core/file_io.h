// Reading a whole file. (Writing goes through core/atomic_file.h.)
#pragma once

#include <string>

namespace sonarik {

// The bytes of a regular file. False when the path is missing, is not a regular file (a folder,
// or a pipe that would block) or cannot be read; `bytes` is then empty.
bool read_file_bytes(const std::string& path, std::string& bytes);

}  // namespace sonarik
