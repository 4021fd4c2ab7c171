// What a file transfer notes as it goes, so that a failure can tell where it stopped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/cable_link.h"

namespace sonarik {

enum class TransferDirection { Send, Fetch };

struct TransferTrace {
  TransferDirection direction;
  std::string fileName;
  int64_t length = 0;
  int64_t remaining = 0;
  int64_t block = 0;
  int32_t dataBaud = kFrameBaudRate;  // the speed of the data phase
  std::optional<double> headerTime;
  std::optional<double> headerReplyTime;
  std::optional<double> dataStartTime;
  std::optional<double> lastBlockTime;
  // A fetch whose file may well be missing on the module (the sound list of a fresh card): the
  // module's refusal of the header is then an answer, not a failure to report.
  bool missingFileExpected = false;
};

// The message of a failed protocol test, line by line; `errorNumber` 0 for a failed test.
std::string transfer_failure_text(const CableLink& link, const TransferTrace& trace,
                                  int errorNumber = 0, const std::string& description = {});

// The common end of a failed transfer: the port back to 115200 (as far as it can be), the flag,
// the progress bars hidden, the message, the status line cleared. An expected missing file
// (state 507 of a fetch that expects it) ends the same way without the message.
void fail_transfer(CableLink& link, const TransferTrace& trace, int errorNumber = 0,
                   const std::string& description = {});

// Progress bar for the current file and the one for a whole sound set, in the Host's numbering.
inline constexpr int kFileProgressBar = 1;
inline constexpr int kOverallProgressBar = 2;

}  // namespace sonarik
