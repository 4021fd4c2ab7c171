// The two opening steps that sending and fetching a file share: the file command and the header.
// States count from the direction's base (400 send, 500 fetch): base + 2 the command, + 3 no
// reply, + 4 a wrong reply, + 6 no header reply, + 7 a refused header.
#pragma once

#include <string>

#include "core/operation_context.h"
#include "link/cable_link.h"
#include "link/link_error.h"
#include "link/protocol.h"
#include "link/transfer_trace.h"

namespace sonarik {

// Sends the file command and waits for its reply frame. 0 when answered, else the failing state.
int file_command_step(CableLink& link, OperationContext& ops, Command command, int base);

// Sends the header and waits for `replyLength` bytes, noting the times in `trace`. 0 when the
// module accepted it (first byte 0x01), with the reply in `reply`; else the failing state.
int header_step(CableLink& link, TransferTrace& trace, const std::string& header, int replyLength,
                int base, std::string& reply);

// The header of a file of `length` bytes; throws LinkError when the name does not fit in it.
std::string checked_file_header(uint8_t baudCode, uint32_t length, const std::string& fileName);

// What sending and fetching a file carry through their stages, and the way both fail: the state
// reached is noted, and the transfer ends through fail_transfer.
class FileTransferRun {
 protected:
  FileTransferRun(CableLink& link, const std::string& path, TransferDirection direction, int base);

  // False (the transfer has failed) when the command was not answered.
  bool file_command(Command command);
  // False when the module did not accept the header; its reply is kept in `reply`.
  bool header_exchange(const std::string& header, int replyLength, std::string& reply);
  // The file progress bar at the share of the file moved so far.
  void show_file_progress();
  bool fail_at(int state);
  void fail(int number, const std::string& description);
  void fail(const LinkError& error);

  CableLink& link_;
  Host& host_;
  OperationContext& ops_;
  std::string path_;
  TransferTrace trace_;

 private:
  int base_;
};

}  // namespace sonarik
