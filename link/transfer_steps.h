// The two opening steps that sending and fetching a file share: the file command and the header.
// States count from the direction's base (400 send, 500 fetch): base + 2 the command, + 3 no
// reply, + 4 a wrong reply, + 6 no header reply, + 7 a refused header.
#pragma once

#include <string>

#include "core/operation_context.h"
#include "link/cable_link.h"
#include "link/protocol.h"
#include "link/transfer_trace.h"

namespace sonarik {

// Sends the file command and waits for its reply frame. 0 when answered, else the failing state.
int file_command_step(CableLink& link, OperationContext& ops, Command command, int base);

// Sends the header and waits for `replyLength` bytes, noting the times in `trace`. 0 when the
// module accepted it (first byte 0x01), with the reply in `reply`; else the failing state.
int header_step(CableLink& link, TransferTrace& trace, const std::string& header, int replyLength,
                int base, std::string& reply);

}  // namespace sonarik
