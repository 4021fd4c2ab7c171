// Byte access to the line for the protocol code: buffered reads with a deadline, writes paced to
// wire time, and the speed the program currently uses. Every wait also ends on a stop request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/qtx1-emulator/pty_line.h"
#include "tools/qtx1-emulator/wire_pacer.h"

namespace sonarik::emulator {

class ModuleLink {
 public:
  static constexpr Clock::time_point kForever = Clock::time_point::max();

  ModuleLink(PtyLine& line, WirePacer& pacer) : line_(line), pacer_(pacer) {}

  // The next `count` bytes without taking them; nullopt when they did not all come by the
  // deadline, or on a stop.
  std::optional<std::string> peek(std::size_t count, Clock::time_point deadline);
  std::optional<std::uint8_t> peek_byte(Clock::time_point deadline);
  // Exactly `count` bytes, handed out once they have completely crossed the wire; nullopt when
  // they did not all come by the deadline (what came stays buffered) or on a stop.
  std::optional<std::string> read(std::size_t count, Clock::time_point deadline);
  // Sends the bytes at the wire speed the program set.
  void send(std::string_view bytes);

  unsigned speed() const { return line_.speed(); }
  bool stopping() const;

 private:
  // Waits for bytes from the program and buffers them; false at the deadline or on a stop.
  bool fill(Clock::time_point deadline);
  // Sleeps until `when`; false when a stop came first.
  bool wait_until(Clock::time_point when) const;
  // Hands bytes to the pseudo-terminal, waiting (bounded) while its buffer is full.
  void write_now(std::string_view bytes);

  PtyLine& line_;
  WirePacer& pacer_;
  std::string buffer_;
};

}  // namespace sonarik::emulator
