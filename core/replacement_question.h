// The one question before a command writes over a file that is already there.
#pragma once

#include <string>

#include "core/session.h"

namespace sonarik {

// True when nothing is at `path` (not even a dangling link), or when the user answers Yes to
// replacing it; the safe answer is No.
bool replacement_agreed(Session& session, const std::string& path);

}  // namespace sonarik
