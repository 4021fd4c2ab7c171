// Module to PC: file command, header with the name, then 512-byte blocks that the PC asks for one
// at a time (0x00 to start, 0x01 after each block it has stored).
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "link/file_transfer.h"
#include "link/link_error.h"
#include "link/protocol.h"
#include "link/transfer_steps.h"
#include "link/transfer_trace.h"

namespace sonarik {
namespace {

constexpr int64_t kFetchBlockSize = 512;
constexpr double kStagePause = 0.05;
// The module opens the file on its card before the first block.
constexpr double kBeforeDataPause = 0.1;

// The received bytes go into a file beside the target, renamed over it only when complete, so a
// broken transfer never leaves a truncated file that looks like the module's.
class PartialFile {
 public:
  explicit PartialFile(const std::string& path) : path_(path), part_(path + ".part") {
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (!out_) throw file_access_error(std::make_error_code(std::errc::permission_denied), part_);
  }
  ~PartialFile() {
    if (committed_) return;
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(part_, ignored);
  }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  void append(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out_) throw file_access_error(std::make_error_code(std::errc::io_error), part_);
  }
  void commit() {
    out_.close();
    if (!out_) throw file_access_error(std::make_error_code(std::errc::io_error), part_);
    std::error_code error;
    std::filesystem::rename(part_, path_, error);
    if (error) throw file_access_error(error, path_);
    committed_ = true;
  }

 private:
  std::string path_;
  std::string part_;
  std::ofstream out_;
  bool committed_ = false;
};

class FileFetcher : FileTransferRun {
 public:
  FileFetcher(CableLink& link, const std::string& path, MissingFile missing)
      : FileTransferRun(link, path, TransferDirection::Fetch, 500) {
    trace_.missingFileExpected = missing == MissingFile::Expected;
  }

  void run() {
    ops_.progressState = 500;
    ops_.transferFailed = false;
    if (!link_.port.is_open()) return fail(kErrorPortClosed, kPortClosedText);
    std::error_code error;
    std::filesystem::remove(path_, error);
    if (error) return fail(file_access_error(error, path_));
    link_.port.discard_input();
    if (!file_command(Command::SendFile)) return;
    ops_.progressState = 505;
    std::string header;
    try {
      header = checked_file_header(103, 0, trace_.fileName);
    } catch (const LinkError& error) {
      return fail(error);
    }
    std::string reply;
    if (!header_exchange(header, 5, reply)) return;
    trace_.length = trace_.remaining = announced_length(reply);
    ops_.progressState = 508;
    link_.port.discard_input();
    trace_.dataStartTime = host_.monotonic_seconds();
    PartialFile file(path_);
    host_.delay(kBeforeDataPause);
    send_bytes(link_, std::string(1, '\x00'));
    if (!data_phase(file)) return;
    file.commit();
    host_.set_busy(false);
    SetBaudRate(link_.port, kFrameBaudRate);
    host_.delay(kStagePause);
    host_.show_progress(kFileProgressBar, false);
  }

 private:
  bool data_phase(PartialFile& file) {
    while (trace_.remaining > 0) {
      host_.pump();
      trace_.block = std::min(trace_.remaining, kFetchBlockSize);
      show_file_progress();
      trace_.lastBlockTime = host_.monotonic_seconds();
      const std::string received = rs232_in(link_, static_cast<int>(trace_.block), 2);
      if (received == kTimeoutMarker) return fail_at(509);
      // Bytes beyond the announced length are not part of the file.
      file.append(std::string_view(received).substr(
          0, static_cast<size_t>(
                 std::min<int64_t>(trace_.remaining, static_cast<int64_t>(received.size())))));
      trace_.remaining -= trace_.block;
      send_bytes(link_, std::string(1, '\x01'));
    }
    return true;
  }
};

}  // namespace

void rs232_fetch_file(CableLink& link, const std::string& path, MissingFile missing) {
  FileFetcher(link, path, missing).run();
}

}  // namespace sonarik
