// Replacing a file so that readers see either the old or the new content, never a mix.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace sonarik {

// Writes `bytes` to a new temporary file in the target's folder (a unique name, so two running
// programs never share one), flushes it to the disk and renames it over `path`. The file keeps the
// permissions of the file it replaces. On failure the old file stays and no temporary is left.
std::error_code write_file_atomically(const std::string& path, std::string_view bytes);

}  // namespace sonarik
