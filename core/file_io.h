// Reading a whole file. (Writing goes through core/atomic_file.h.)
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace sonarik {

// The largest file read whole into memory unless a caller asks for less: far more than any file
// of the program or the module needs, far less than the memory of a small machine.
inline constexpr uintmax_t kLargestReadFile = uintmax_t{1} << 30;

// The bytes of a regular file. False when the path is missing, is not a regular file (a folder,
// or a pipe that would block), is larger than `maxBytes` (checked before anything is read, so a
// huge file never fills the memory) or cannot be read; `bytes` is then empty.
bool read_file_bytes(const std::string& path, std::string& bytes,
                     uintmax_t maxBytes = kLargestReadFile);

// "stem-n.ext" for "stem.ext".
std::string numbered_file_name(const std::string& name, int n);

// `name` when no file of that name is in `folder` (ending in a separator) and `taken` does not
// hold it; otherwise the first free "stem-2.ext", "stem-3.ext", ... So writing a file never
// replaces one that is already there, and files of the same name from different places stay
// apart.
std::string free_file_name(const std::string& folder, const std::string& name,
                           const std::set<std::string>& taken = {});

}  // namespace sonarik
