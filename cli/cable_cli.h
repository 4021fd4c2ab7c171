// What a sub-command that talks to the module over the cable needs: a Qt application object for
// the serial port, the port, the port directory and the link, set up from --device, --port and
// --baud.
#pragma once

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <optional>

#include "cli/cli_program.h"
#include "link/cable_link.h"
#include "platform/qt_serial_port.h"
#include "platform/serial_port_directory.h"

namespace sonarik {

class CableCli {
 public:
  explicit CableCli(CliProgram& program);
  // False (and said why) when --port or --baud is not a number in range.
  bool options_valid() const { return valid_; }
  CableLink& link() { return link_; }
  SerialPortDirectory& directory() { return directory_; }

 private:
  std::unique_ptr<QCoreApplication> application_;
  QtSerialPort port_;
  SerialPortDirectory directory_;
  CableLink link_;
  bool valid_ = true;
};

// With --verify: fetches the configuration files (and with `soundList` the sound list and the raw
// files of the slots in `sentSounds`) back from the module after they were sent and compares them
// with what the project gives; a difference is reported and sets TransferFailed. Without --verify
// it does nothing.
void read_back_when_asked(CliProgram& p, CableLink& link, bool soundList,
                          const std::vector<int>& sentSounds = {});

// Runs `steps` on an open, identified port as a cable command does.
bool with_cable(CliProgram& p, const std::function<void(CableLink&)>& steps);

}  // namespace sonarik
