#include "tools/qtx1-emulator/pty_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "tools/qtx1-emulator/line_speed.h"

namespace sonarik::emulator {
namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// A cable starts in the module's default state: raw bytes, 8N1, 115200 baud, no flow control.
void set_raw_default(int slave) {
  struct termios settings {};
  if (::tcgetattr(slave, &settings) != 0) fail("tcgetattr");
  ::cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  ::cfsetspeed(&settings, B115200);
  if (::tcsetattr(slave, TCSANOW, &settings) != 0) fail("tcsetattr");
}

}  // namespace

PtyLine::PtyLine() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) fail("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) fail("unlockpt");
  const char* name = ::ptsname(master_);
  if (name == nullptr) fail("ptsname");
  device_ = name;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  slaveKeeper_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveKeeper_ < 0) fail("open slave");
  set_raw_default(slaveKeeper_);
}

PtyLine::~PtyLine() {
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
  if (master_ >= 0) ::close(master_);
}

unsigned PtyLine::speed() const {
  return current_line_speed(master_);
}

}  // namespace sonarik::emulator
