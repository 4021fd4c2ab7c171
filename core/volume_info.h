// What the save needs to know about the file system that holds a folder.
#pragma once

#include <string>

namespace sonarik {

// The label of the file system holding `folder`, empty when it has none or it is unknown.
std::string volume_label(const std::string& folder);

}  // namespace sonarik
