// Closing and opening the port again after a missing or wrong reply: a module that was
// unplugged, or a driver that lost its footing, comes back without the user doing anything.
#pragma once

#include "link/cable_link.h"

namespace sonarik {

// Waits 0.5 s, closes the port if it is open (then 0.1 s), opens the chosen device again without
// identification, waits 0.1 s and discards whatever arrived meanwhile.
void reopen_port(CableLink& link);

// Counts failures in a row as an 8-bit counter does, but stops at 255 instead of wrapping to 0.
inline void count_failure(int& count) {
  if (count < 255) ++count;
}

}  // namespace sonarik
