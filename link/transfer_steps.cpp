#include "link/transfer_steps.h"

namespace sonarik {

int file_command_step(CableLink& link, OperationContext& ops, Command command, int base) {
  ops.progressState = base + 2;
  send_bytes(link, command_frame(command));
  switch (judge_reply(rs232_in(link, kReplyFrameSize, 1), command)) {
    case FrameReply::TimedOut:
      return base + 3;
    case FrameReply::Wrong:
      return base + 4;
    case FrameReply::Answered:
      break;
  }
  return 0;
}

int header_step(CableLink& link, TransferTrace& trace, const std::string& header, int replyLength,
                int base, std::string& reply) {
  Host& host = link.session.host;
  link.port.discard_input();
  send_bytes(link, header);
  trace.headerTime = host.monotonic_seconds();
  reply = rs232_in(link, replyLength, 1);
  trace.headerReplyTime = host.monotonic_seconds();
  if (reply == kTimeoutMarker) return base + 6;
  if (reply_byte(reply, 0) != 0x01) return base + 7;
  return 0;
}

}  // namespace sonarik
