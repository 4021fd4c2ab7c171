#include "link/reset_throttle.h"

#include "link/protocol.h"

namespace sonarik {

void reset_throttle_setup(CableLink& link) {
  Session& s = link.session;
  if (!rs232_port_open(link) || !link.port.is_open()) return;
  s.host.set_busy(true);
  link.port.discard_input();
  // The only command sent with a leading 0x00.
  send_bytes(link, std::string(1, '\x00') + command_frame(Command::ResetThrottle));
  const std::string reply = rs232_in(link, kReplyFrameSize, 1);
  if (reply_is(reply, Command::ResetThrottle)) {
    rs232_port_close(link);
    s.host.set_status(s.text(713));
    s.host.set_busy(false);
    return;
  }
  s.ops.transferFailed = true;
  s.host.message(MessageIcon::Critical, s.text(289),
                 s.text(265) + "\n\n" + s.text(reply == kTimeoutMarker ? 266 : 267));
  rs232_port_close(link);
  s.host.set_busy(false);
}

}  // namespace sonarik
