// Setting a line speed that has no B-constant (600000 baud), as the program does for the data
// phase of sound files.
#pragma once

namespace sonarik::testing {

// True when the port took the speed.
bool set_custom_line_speed(int fd, unsigned baud);

}  // namespace sonarik::testing
