/*
 * Opens a device as a raw serial port and moves bytes over it with blocking POSIX calls. The
 * constructor sets raw mode at 115200 baud, and the destructor closes the same descriptor, so each
 * object owns exactly one. Reads are bounded by one ten-second deadline, and set_speed picks the
 * standard termios path or the custom one.
 */
#include "tests/tools/serial_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/tools/custom_line_speed.h"

namespace sonarik::testing {
namespace {

constexpr auto kReadBound = std::chrono::seconds(10);
constexpr unsigned kDefaultBaud = 115200;

}  // namespace

SerialTerminal::SerialTerminal(const std::string& device) {
  fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open " + device);
  termios settings{};
  ::tcgetattr(fd_, &settings);
  ::cfmakeraw(&settings);
  // CLOCAL makes the port ignore modem control lines, and CREAD turns the receiver on.
  settings.c_cflag |= CLOCAL | CREAD;
  ::cfsetspeed(&settings, B115200);
  if (::tcsetattr(fd_, TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr failed");
}

SerialTerminal::~SerialTerminal() {
  ::close(fd_);
}

void SerialTerminal::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd_, bytes.data(), bytes.size());
    // A zero or negative return throws, so the loop cannot spin without progress. A partial write
    // only drops the sent prefix and retries the rest.
    if (count <= 0) throw std::runtime_error("write failed");
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

std::string SerialTerminal::read(std::size_t count) {
  using Clock = std::chrono::steady_clock;
  // One deadline covers the whole call, so many small arrivals cannot stretch it past ten seconds.
  const auto deadline = Clock::now() + kReadBound;
  std::string bytes;
  while (bytes.size() < count && Clock::now() < deadline) {
    pollfd fd{fd_, POLLIN, 0};
    // Rounding up turns 0.4 ms left into 1 ms rather than 0, which would make poll return at once.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A timeout or poll error just rechecks the loop condition, and the deadline ends it.
    if (::poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    // The buffer is sized to what is still missing, so reading never passes count: with count 8
    // and 3 held, at most 5 are read.
    std::string chunk(count - bytes.size(), '\0');
    ssize_t got = ::read(fd_, chunk.data(), chunk.size());
    if (got > 0) bytes.append(chunk, 0, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::size_t SerialTerminal::waiting() const {
  // If the ioctl fails, count stays 0 and nothing is reported as waiting.
  int count = 0;
  ::ioctl(fd_, FIONREAD, &count);
  return static_cast<std::size_t>(count);
}

void SerialTerminal::set_speed(unsigned baud) {
  if (baud == kDefaultBaud) {
    termios settings{};
    ::tcgetattr(fd_, &settings);
    ::cfsetspeed(&settings, B115200);
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr failed");
  } else if (!set_custom_line_speed(fd_, baud)) {
    throw std::runtime_error("the port refused " + std::to_string(baud) + " baud");
  }
}

}  // namespace sonarik::testing
