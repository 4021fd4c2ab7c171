// PC to module: file command, header, then 2048-byte blocks, each acknowledged by one byte.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "link/baud_code.h"
#include "link/file_transfer.h"
#include "link/link_error.h"
#include "link/protocol.h"
#include "link/transfer_steps.h"
#include "link/transfer_trace.h"

namespace sonarik {
namespace {

constexpr int64_t kSendBlockSize = 2048;
// The module needs these pauses to change state between the stages.
constexpr double kStagePause = 0.05;

// The file stays on disk and is read block by block as the module takes it.
std::ifstream open_for_sending(const std::string& path, int64_t& length) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw file_access_error(error, path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw file_access_error(std::make_error_code(std::errc::permission_denied), path);
  length = static_cast<int64_t>(size);
  return in;
}

std::string read_block(std::ifstream& in, int64_t size, const std::string& path) {
  std::string block(static_cast<size_t>(size), '\0');
  in.read(block.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size))
    throw file_access_error(std::make_error_code(std::errc::io_error), path);
  return block;
}

std::string header_for(const TransferTrace& trace, uint8_t baudCode) {
  if (trace.length == 0)
    throw LinkError(kErrorBadFileForHeader, "An empty file cannot be sent: " + trace.fileName);
  if (trace.length > UINT32_MAX)
    throw LinkError(kErrorBadFileForHeader, "The file is too large: " + trace.fileName);
  return checked_file_header(baudCode, static_cast<uint32_t>(trace.length), trace.fileName);
}

void show_overall_progress(CableLink& link, int64_t block) {
  OverallProgress& overall = link.overall;
  overall.remaining = std::max<int64_t>(0, overall.remaining - block);
  const double share = static_cast<double>(overall.total - overall.remaining) / overall.total;
  link.host().set_progress(kOverallProgressBar, std::min(99.0, std::floor(share * 100)));
}

class FileSender : FileTransferRun {
 public:
  FileSender(CableLink& link, const std::string& path)
      : FileTransferRun(link, path, TransferDirection::Send, 400) {}

  void run() {
    host_.set_busy(true);
    ops_.progressState = 400;
    ops_.transferFailed = false;
    host_.set_progress(kFileProgressBar, 0);
    if (!link_.port.is_open()) return fail(kErrorPortClosed, kPortClosedText);
    // A file that cannot be read or described is refused before the module is asked to receive
    // it, so the module is never left waiting for a header that does not come.
    std::ifstream file = open_for_sending(path_, trace_.length);
    trace_.remaining = trace_.length;
    const bool fast = travels_at_chosen_speed(trace_.fileName);
    trace_.dataBaud = fast ? link_.session.settings.baudRate : kFrameBaudRate;
    const std::string header = header_for(trace_, BaudCode(trace_.dataBaud));
    host_.delay(kStagePause);
    link_.port.discard_input();
    if (!file_command(Command::ReceiveFile)) return;
    host_.delay(kStagePause);
    ops_.progressState = 405;
    std::string reply;
    if (!header_exchange(header, 1, reply)) return;
    host_.delay(kStagePause);
    ops_.progressState = 408;
    if (fast) SetBaudRate(link_.port, trace_.dataBaud);
    trace_.dataStartTime = host_.monotonic_seconds();
    host_.delay(kStagePause);
    link_.port.discard_input();
    if (!data_phase(file)) return;
    SetBaudRate(link_.port, kFrameBaudRate);
    host_.delay(kStagePause);
    host_.set_busy(false);
  }

 private:
  bool data_phase(std::ifstream& file) {
    const bool overall =
        link_.overall.active() && trace_.fileName.find(".raw") != std::string::npos;
    while (trace_.remaining > 0) {
      host_.pump();
      trace_.block = std::min(trace_.remaining, kSendBlockSize);
      trace_.remaining -= trace_.block;
      show_file_progress();
      if (overall) show_overall_progress(link_, trace_.block);
      const std::string block = read_block(file, trace_.block, path_);
      link_.port.discard_input();
      send_bytes(link_, block);
      const std::string ack = rs232_in(link_, 1, 3);
      trace_.lastBlockTime = host_.monotonic_seconds();
      if (ack == kTimeoutMarker) return fail_at(409);
    }
    return true;
  }
};

}  // namespace

void rs232_send_file(CableLink& link, const std::string& path) {
  FileSender(link, path).run();
}

}  // namespace sonarik
