// A project as JSON, for scripts and for checking what a file holds.
#pragma once

#include <string>

#include "core/project.h"

namespace sonarik {

std::string project_json(const Project& project);

}  // namespace sonarik
