// The one thing the cable code needs of a serial port. The real one is the Qt adapter in
// platform/; everything in link/ talks only to this interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sonarik {

enum class SpeedChange { Changed, StateUnreadable, Refused };

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens a device at 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control.
  virtual bool open(const std::string& device) = 0;
  // True when the last open failed because the user may not use the device (no udev rule, not
  // in the dialout group): the one failure the user can mend without touching the cable.
  virtual bool open_denied() const { return false; }
  virtual void close() = 0;
  virtual bool is_open() const = 0;
  // Bytes received and not yet read.
  virtual size_t bytes_waiting() = 0;
  // Waits at most `seconds` for at least one received byte; true when one waits. Bounded, so a
  // silent device never blocks the caller longer than asked.
  virtual bool wait_for_bytes(double seconds) = 0;
  virtual std::string read_all() = 0;
  // Hands the bytes to the driver; false when they could not all be written in time.
  virtual bool write(std::string_view bytes) = 0;
  virtual void discard_input() = 0;
  // Changes the line speed of the open port and nothing else; the receive buffer stays.
  virtual SpeedChange set_speed(int32_t baud) = 0;
};

}  // namespace sonarik
