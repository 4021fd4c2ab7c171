// This file uses the kernel's termios2 and so must not see <termios.h>, whose struct of the same
// name it would clash with.
#include "tools/qtx1-emulator/line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace sonarik::emulator {

unsigned current_line_speed(int masterFd) {
  struct termios2 settings {};
  if (::ioctl(masterFd, TCGETS2, &settings) != 0) return 0;
  return settings.c_ospeed;
}

}  // namespace sonarik::emulator
