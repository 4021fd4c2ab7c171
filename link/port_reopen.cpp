#include "link/port_reopen.h"

namespace sonarik {
namespace {

constexpr double kSettleAfterFailure = 0.5;
constexpr double kSettleAfterPortChange = 0.1;

}  // namespace

void reopen_port(CableLink& link) {
  Host& host = link.host();
  host.delay(kSettleAfterFailure);
  if (link.port.is_open()) {
    link.port.close();
    host.delay(kSettleAfterPortChange);
  }
  const std::string device = link.chosen_device();
  if (!device.empty()) link.port.open(device);
  host.delay(kSettleAfterPortChange);
  if (link.port.is_open()) link.port.discard_input();
}

}  // namespace sonarik
