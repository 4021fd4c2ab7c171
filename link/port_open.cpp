// Opening and closing the port, with the module's identification and the automatic search.
#include <string>

#include "link/cable_link.h"
#include "link/protocol.h"

namespace sonarik {
namespace {

// The module needs this long to answer the identification frame.
constexpr double kIdentificationWait = 0.2;

// Sends the identification frame on the open port and returns what arrived in time.
std::string identification_exchange(CableLink& link) {
  link.port.discard_input();
  send_bytes(link, command_frame(Command::Identify));
  link.host().delay(kIdentificationWait);
  return link.port.bytes_waiting() > 0 ? link.port.read_all() : std::string();
}

bool names_module(const std::string& reply) {
  return reply.find(kModuleName) != std::string::npos;
}

}  // namespace

void schnittstelle_suchen(CableLink& link) {
  AppSettings& settings = link.session.settings;
  settings.serialPortIndex = 0;
  for (const PortEntry& entry : link.directory.present()) {
    if (!link.port.open(entry.device)) continue;
    const bool found = names_module(identification_exchange(link));
    link.port.close();
    if (found) {
      settings.serialPortIndex = static_cast<uint8_t>(entry.number);
      return;
    }
  }
}

bool rs232_port_open(CableLink& link) {
  Session& s = link.session;
  s.ops.progressState = 350;
  s.ops.transferFailed = false;
  link.identification.clear();
  // A device given explicitly needs no search: it is the port.
  if (link.device.empty() && s.settings.serialPortIndex == 0) schnittstelle_suchen(link);
  const std::string device = link.chosen_device();
  if (device.empty() && s.settings.serialPortIndex == 0) {
    // No port given and the search found none: the same words as a module that did not answer.
    s.host.set_status(s.text(246) + "\n" + s.text(247) + "\n" + s.text(248));
    s.ops.transferFailed = true;
    return false;
  }
  const bool opened = !device.empty() && link.port.open(device);
  link.host().delay(0.1);
  if (!opened || !link.port.is_open()) {
    s.host.message(MessageIcon::Critical, s.text(289), s.text(264));
    link.port.close();
    s.settings.serialPortIndex = 0;  // the next open searches; the settings file keeps its row
    s.ops.transferFailed = true;
    return false;
  }
  s.ops.progressState = 351;
  const std::string reply = identification_exchange(link);
  if (!names_module(reply)) {
    s.host.set_status(s.text(246) + "\n" + s.text(247) + "\n" + s.text(248));
    link.port.close();
    s.ops.transferFailed = true;
    return false;
  }
  link.identification = reply;
  // A numbered port reads "on COM3"; a device path stands on its own: "on /dev/ttyUSB0".
  const std::string on = link.device.empty() ? s.text(239) : s.text(1100);
  s.host.set_status(s.text(238) + " QTX-1 (" + module_version_text(reply) + ")" + on +
                    link.port_label() + s.text(240));
  link.host().delay(0.5);
  s.host.set_status("");
  return true;
}

void rs232_port_close(CableLink& link) {
  link.host().delay(0.5);
  if (link.port.is_open()) link.port.close();
}

}  // namespace sonarik
