#include "link/transfer_trace.h"

#include "core/text.h"
#include "link/file_transfer.h"
#include "link/link_error.h"

namespace sonarik {
namespace {

std::string seconds_since_header(const CableLink& link, const TransferTrace& trace,
                                 const std::optional<double>& noted) {
  // A stage the transfer never reached shows 0.
  const double seconds = trace.headerTime && noted ? *noted - *trace.headerTime : 0.0;
  return format_fixed(seconds, 6, link.session.host.decimal_mark());
}

}  // namespace

std::string transfer_failure_text(const CableLink& link, const TransferTrace& trace,
                                  int errorNumber, const std::string& description) {
  const Session& s = link.session;
  const int state = s.ops.progressState;
  std::string text = s.text(574) + "\n\n" + s.text(0) + ": " + trace.fileName + "\n\n";
  text += link_error_lines(state, errorNumber, description) + "\n";
  text += "Data: " + std::to_string(trace.length) + " / " + std::to_string(trace.remaining) + " (" +
          std::to_string(trace.block) + " / " + std::to_string(link.lastReceivedCount) + ")\n";
  text += "T1: " + seconds_since_header(link, trace, trace.headerReplyTime) + "\n";
  text += "T2: " + seconds_since_header(link, trace, trace.dataStartTime) + "\n";
  text += "T3: " + seconds_since_header(link, trace, trace.lastBlockTime) + "\n";
  // The speed advice only fits a block that went unacknowledged above the frame speed.
  if (trace.direction == TransferDirection::Send && state == 409 &&
      trace.dataBaud != kFrameBaudRate)
    text += "\n" + s.text(670) + "\n" + s.text(671) + "\n";
  return text;
}

void fail_transfer(CableLink& link, const TransferTrace& trace, int errorNumber,
                   const std::string& description) {
  Host& host = link.host();
  try {
    SetBaudRate(link.port, kFrameBaudRate);
  } catch (const LinkError&) {
    // A closed port or a refused speed is already what the message reports.
  }
  link.ops().transferFailed = true;
  host.show_progress(kFileProgressBar, false);
  host.show_progress(kOverallProgressBar, false);
  host.set_busy(false);
  if (!(trace.missingFileExpected && link.ops().progressState == kStateFileMissingOnModule))
    host.message(MessageIcon::Critical, "",
                 transfer_failure_text(link, trace, errorNumber, description));
  host.set_status("");
}

}  // namespace sonarik
