// The data cable of a tool window: its own port, the directory of port numbers and the link
// state the cable operations share, made together so that the link refers to the other two.
#pragma once

#include "core/session.h"
#include "link/cable_link.h"
#include "platform/qt_serial_port.h"
#include "platform/serial_port_directory.h"

namespace sonarik {

struct WindowCable {
  explicit WindowCable(Session& session) : link(session, port, directory) {}
  WindowCable(const WindowCable&) = delete;
  WindowCable& operator=(const WindowCable&) = delete;

  QtSerialPort port;
  SerialPortDirectory directory;
  CableLink link;
};

}  // namespace sonarik
