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

// A refused permission is named with its fix; every other failure is the cable or a program
// holding the port.
void report_open_failure(Session& s, const std::string& deniedDevice) {
  s.host.message(MessageIcon::Critical, s.text(289),
                 deniedDevice.empty() ? s.text(264)
                                      : s.text(1700) + " " + deniedDevice + "\n\n" + s.text(1701));
}

}  // namespace

std::string schnittstelle_suchen(CableLink& link) {
  AppSettings& settings = link.session.settings;
  settings.serialPortIndex = 0;
  std::string denied;
  for (const PortEntry& entry : link.directory.present()) {
    if (!link.port.open(entry.device)) {
      if (denied.empty() && link.port.open_denied()) denied = entry.device;
      continue;
    }
    const bool found = names_module(identification_exchange(link));
    link.port.close();
    if (found) {
      settings.serialPortIndex = static_cast<uint8_t>(entry.number);
      return {};
    }
  }
  return denied;
}

bool rs232_port_open(CableLink& link) {
  Session& s = link.session;
  s.ops.progressState = 350;
  s.ops.transferFailed = false;
  link.identification.clear();
  // A device given explicitly needs no search: it is the port.
  std::string deniedInSearch;
  if (link.device.empty() && s.settings.serialPortIndex == 0)
    deniedInSearch = schnittstelle_suchen(link);
  const std::string device = link.chosen_device();
  if (device.empty() && s.settings.serialPortIndex == 0) {
    // Nothing answered. A port the user may not open is the likely cable, so say how to mend it;
    // otherwise the same words as a module that did not answer.
    if (!deniedInSearch.empty())
      report_open_failure(s, deniedInSearch);
    else
      s.host.set_status(s.text(246) + "\n" + s.text(247) + "\n" + s.text(248));
    s.ops.transferFailed = true;
    return false;
  }
  const bool opened = !device.empty() && link.port.open(device);
  link.host().delay(0.1);
  if (!opened || !link.port.is_open()) {
    report_open_failure(s, !opened && !device.empty() && link.port.open_denied() ? device : "");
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
