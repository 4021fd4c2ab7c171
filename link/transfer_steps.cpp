#include "link/transfer_steps.h"

#include "core/paths.h"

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

std::string checked_file_header(uint8_t baudCode, uint32_t length, const std::string& fileName) {
  const auto header = file_header(baudCode, length, fileName);
  if (!header)
    throw LinkError(kErrorBadFileForHeader,
                    "The file name is longer than 12 characters: " + fileName);
  return *header;
}

FileTransferRun::FileTransferRun(CableLink& link, const std::string& path,
                                 TransferDirection direction, int base)
    : link_(link), host_(link.host()), ops_(link.ops()), path_(path), base_(base) {
  trace_.direction = direction;
  trace_.fileName = file_name_part(path);
}

bool FileTransferRun::file_command(Command command) {
  const int failed = file_command_step(link_, ops_, command, base_);
  return failed ? fail_at(failed) : true;
}

bool FileTransferRun::header_exchange(const std::string& header, int replyLength,
                                      std::string& reply) {
  const int failed = header_step(link_, trace_, header, replyLength, base_, reply);
  return failed ? fail_at(failed) : true;
}

void FileTransferRun::show_file_progress() {
  host_.set_progress(kFileProgressBar, static_cast<double>(trace_.length - trace_.remaining) /
                                           static_cast<double>(trace_.length) * 100);
}

bool FileTransferRun::fail_at(int state) {
  ops_.progressState = state;
  fail_transfer(link_, trace_);
  return false;
}

void FileTransferRun::fail(int number, const std::string& description) {
  fail_transfer(link_, trace_, number, description);
}

void FileTransferRun::fail(const LinkError& error) {
  fail(error.number(), error.what());
}

}  // namespace sonarik
