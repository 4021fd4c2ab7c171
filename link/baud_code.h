// The module's code for the speed of a data phase.
#pragma once

#include <cstdint>

namespace sonarik {

// The code the module expects for `baud` (12000000 / baud rounded, minus 1); 0 for a speed the
// table does not list.
uint8_t BaudCode(int32_t baud);

}  // namespace sonarik
