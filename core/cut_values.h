// Values of a project file longer than the loader keeps. The loader cuts them, and a save after
// the load would write the cut value for good: a command that saves says so first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sonarik {

// "[SOUND012] BESCHREIBUNG" for each sound slot text of `fileText` (the project file's bytes)
// that is longer than a value the loader keeps.
std::vector<std::string> values_cut_on_load(std::string_view fileText);

}  // namespace sonarik
