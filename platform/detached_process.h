// Starts a program beside Sonarik that lives on after it (the updater).
#pragma once

#include <string>
#include <vector>

namespace sonarik {

// The program runs with `arguments` as they stand, never through a shell, in `workingFolder`.
// False when it could not be started.
bool start_detached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder);

}  // namespace sonarik
