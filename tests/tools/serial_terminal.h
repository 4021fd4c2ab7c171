// The program's end of the emulator's pseudo-terminal, opened with plain POSIX termios as a
// serial port: raw bytes at 115200 baud.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sonarik::testing {

class SerialTerminal {
 public:
  explicit SerialTerminal(const std::string& device);
  ~SerialTerminal();
  SerialTerminal(const SerialTerminal&) = delete;
  SerialTerminal& operator=(const SerialTerminal&) = delete;

  void write(std::string_view bytes);
  // Up to `count` bytes: returns as soon as they are there, or with fewer after a bound that
  // only a broken emulator reaches.
  std::string read(std::size_t count);
  // Bytes that are waiting now, without waiting for more.
  std::size_t waiting() const;
  // 115200 with the standard termios call, any other speed as a custom one.
  void set_speed(unsigned baud);

 private:
  int fd_ = -1;
};

}  // namespace sonarik::testing
