#include "link/cable_link.h"

#include <algorithm>

#include "link/link_error.h"

namespace sonarik {
namespace {

// How long one wait for bytes may block before the event loop gets its turn again.
constexpr double kPumpInterval = 0.01;

}  // namespace

std::string CableLink::chosen_device() {
  return device.empty() ? directory.device(session.settings.serialPortIndex) : device;
}

std::string CableLink::port_label() const {
  return device.empty() ? std::to_string(session.settings.serialPortIndex) : device;
}

std::string rs232_in(CableLink& link, int count, double limit) {
  Host& host = link.host();
  const double start = host.monotonic_seconds();
  std::string collected;
  for (;;) {
    host.pump();
    if (link.port.bytes_waiting() > 0) collected += link.port.read_all();
    link.lastReceivedCount = static_cast<int>(collected.size());
    const double elapsed = host.monotonic_seconds() - start;
    if (elapsed > limit) {
      collected = kTimeoutMarker;
      break;
    }
    if (collected.size() >= static_cast<size_t>(std::max(count, 0))) break;
    // Sleep in the driver until bytes come, but never past the limit; the small slice keeps
    // the window responsive while the module thinks.
    link.port.wait_for_bytes(std::clamp(limit - elapsed, 0.001, kPumpInterval));
  }
  host.pump();
  return collected;
}

void SetBaudRate(SerialPort& port, int32_t baud) {
  if (!port.is_open()) throw LinkError(kErrorPortClosed, kPortClosedText);
  switch (port.set_speed(baud)) {
    case SpeedChange::Changed:
      return;
    case SpeedChange::StateUnreadable:
      throw LinkError(kErrorPortStateUnreadable, "Could not read current state of the port");
    case SpeedChange::Refused:
      throw LinkError(kErrorSpeedRefused, "Could not set port to specified baud rate");
  }
}

void send_bytes(CableLink& link, std::string_view bytes) {
  if (link.port.is_open()) link.port.write(bytes);
}

}  // namespace sonarik
