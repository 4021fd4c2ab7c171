// Reading the module's files over the cable one by one, for comparisons that write nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/cable_link.h"
#include "link/scratch_folder.h"

namespace sonarik {

// Fetches the named file into `scratch` and returns its bytes; nothing when the module answers
// that it has no such file. A fetch that fails otherwise (no reply, a wrong or short reply, a lost
// block) throws ReadFailure: the file may well be there. The transfer flag is cleared after each
// fetch. `fetched` counts the files that arrived.
std::function<std::optional<std::string>(const std::string&)> cable_file_reader(
    CableLink& link, const ScratchFolder& scratch, int& fetched);

}  // namespace sonarik
