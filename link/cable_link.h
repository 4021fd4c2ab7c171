// The state the cable operations share for one run (the port, the device it names, the byte
// count of the last receive) and the basic port operations: open with identification, close,
// collect received bytes with a time limit, change the speed.
#pragma once

#include <cstdint>
#include <string>

#include "core/session.h"
#include "link/port_directory.h"
#include "link/serial_port.h"

namespace sonarik {

inline constexpr int32_t kFrameBaudRate = 115200;
inline constexpr const char* kTimeoutMarker = "***TIMEOUT***";

// Overall progress of a sound set, set by the sound export before its first file.
struct OverallProgress {
  int64_t total = 0;
  int64_t remaining = 0;
  bool active() const { return total > 0; }
};

struct CableLink {
  Session& session;
  SerialPort& port;
  PortDirectory& directory;
  // A device path given explicitly (command line or settings); wins over the port number.
  std::string device;
  int lastReceivedCount = 0;
  // The identification reply of the last successful open.
  std::string identification;
  OverallProgress overall;

  CableLink(Session& s, SerialPort& p, PortDirectory& d)
      : session(s), port(p), directory(d), device(s.settings.serialDevice) {}
  Host& host() { return session.host; }
  OperationContext& ops() { return session.ops; }
  // The device the next open uses: the explicit one, else the one of serialPortIndex.
  std::string chosen_device();
  // How the status line names the port: its number, or the device given explicitly.
  std::string port_label() const;
};

// Opens the chosen port (searching one when serialPortIndex is 0) and checks that a QTX-1
// answers the identification. False, with the port closed and TransferFailed set, otherwise.
bool rs232_port_open(CableLink& link);
// Waits 0.5 s, then closes the port if it is open.
void rs232_port_close(CableLink& link);
// The automatic search: leaves in serialPortIndex the number of the first present port on which a
// QTX-1 identifies itself, or 0. The settings file is not changed. Returns the first port the
// user was not allowed to open when no module answered (empty otherwise).
std::string schnittstelle_suchen(CableLink& link);

// Collects received bytes until at least `count` arrived or `limit` seconds passed since the call
// began; then kTimeoutMarker. Sets lastReceivedCount.
std::string rs232_in(CableLink& link, int count, double limit);

// Changes only the speed of the open port; raises LinkError 8018, 8021 or 8015.
void SetBaudRate(SerialPort& port, int32_t baud);

// Sends bytes, ignoring a failed write: the reply that then does not come shows it.
void send_bytes(CableLink& link, std::string_view bytes);

}  // namespace sonarik
