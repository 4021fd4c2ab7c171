// Simulated wire time. On a real cable a byte takes 10 bit times (start bit, 8 data bits, stop
// bit) at the speed both ends use, in each direction; a pseudo-terminal moves any amount at once.
// The pacer gives each byte its wire time so the program's time limits and transfer figures
// behave as they do with a module.
#pragma once

#include <chrono>
#include <cstddef>

namespace sonarik::emulator {

using Clock = std::chrono::steady_clock;

// When each byte of one outgoing burst is due on the far end.
class SendSchedule {
 public:
  SendSchedule(Clock::time_point start, Clock::duration byteTime, std::size_t count)
      : start_(start), byteTime_(byteTime), count_(count) {}
  // How many bytes have completely crossed the wire at `now`.
  std::size_t delivered(Clock::time_point now) const;
  // When the first `bytes` bytes have crossed.
  Clock::time_point time_for(std::size_t bytes) const;
  // How many bytes to hand over in one go: about 2 ms of wire time, so the far end sees a steady
  // stream without the emulator waking up for every byte.
  std::size_t chunk() const;

 private:
  Clock::time_point start_;
  Clock::duration byteTime_;
  std::size_t count_;
};

class WirePacer {
 public:
  explicit WirePacer(bool enabled) : enabled_(enabled) {}

  // `count` bytes were taken from the line at `baud`. They cross the wire one after the other,
  // after the bytes that were still on their way.
  void received(std::size_t count, unsigned baud);
  // When everything received so far has completely arrived.
  Clock::time_point receive_done() const { return receiveDone_; }
  // Plans an outgoing burst: it starts when the line is free in both directions (a module answers
  // only what it has completely received).
  SendSchedule plan_send(std::size_t count, unsigned baud);

 private:
  Clock::duration byte_time(unsigned baud) const;

  bool enabled_;
  Clock::time_point receiveDone_{};
  Clock::time_point sendDone_{};
};

}  // namespace sonarik::emulator
