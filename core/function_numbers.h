// Function numbers as the module knows them.
#pragma once

namespace sonarik {

inline constexpr int kHighestFunction = 172;

// Files up to version 80 numbered the functions before several were inserted; this maps an old
// number to today's. Numbers outside the shifted ranges stay as they are.
int renumbered_function(int number);

}  // namespace sonarik
