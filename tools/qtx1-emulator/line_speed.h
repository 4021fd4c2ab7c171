// The speed the program has set on its end of the pseudo-terminal.
#pragma once

namespace sonarik::emulator {

// On Linux both ends of a pseudo-terminal share one termios, and the termios2 form of it holds
// the plain number also for custom speeds (up to 1500000 baud). 0 when it cannot be read.
unsigned current_line_speed(int masterFd);

}  // namespace sonarik::emulator
