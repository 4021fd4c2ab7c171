// The kernel's termios2 clashes with <termios.h>, so it lives in a file of its own.
#include "tests/tools/custom_line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace sonarik::testing {

bool set_custom_line_speed(int fd, unsigned baud) {
  struct termios2 settings {};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return false;
  settings.c_cflag &= ~CBAUD;
  settings.c_cflag |= BOTHER;
  settings.c_ispeed = settings.c_ospeed = baud;
  return ::ioctl(fd, TCSETS2, &settings) == 0;
}

}  // namespace sonarik::testing
