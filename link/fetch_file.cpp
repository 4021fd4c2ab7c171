// Module to PC: file command, header with the name, then 512-byte blocks that the PC asks for one
// at a time (0x00 to start, 0x01 after each block it has stored).
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/paths.h"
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

class FileFetcher {
 public:
  FileFetcher(CableLink& link, const std::string& path, MissingFile missing)
      : link_(link), host_(link.host()), ops_(link.ops()), path_(path) {
    trace_.direction = TransferDirection::Fetch;
    trace_.missingFileExpected = missing == MissingFile::Expected;
    trace_.fileName = file_name_part(path);
  }

  void run() {
    ops_.progressState = 500;
    ops_.transferFailed = false;
    if (!link_.port.is_open()) return fail(kErrorPortClosed, kPortClosedText);
    std::error_code error;
    std::filesystem::remove(path_, error);
    if (error) return fail(file_access_error(error, path_));
    link_.port.discard_input();
    if (!file_command()) return;
    ops_.progressState = 505;
    const auto header = file_header(103, 0, trace_.fileName);
    if (!header)
      return fail(LinkError(kErrorBadFileForHeader,
                            "The file name is longer than 12 characters: " + trace_.fileName));
    if (!header_exchange(*header)) return;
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
  bool file_command() {
    const int failed = file_command_step(link_, ops_, Command::SendFile, 500);
    return failed ? fail_at(failed) : true;
  }

  bool header_exchange(const std::string& header) {
    std::string reply;
    const int failed = header_step(link_, trace_, header, 5, 500, reply);
    if (failed) return fail_at(failed);
    trace_.length = trace_.remaining = announced_length(reply);
    return true;
  }

  bool data_phase(PartialFile& file) {
    while (trace_.remaining > 0) {
      host_.pump();
      trace_.block = std::min(trace_.remaining, kFetchBlockSize);
      host_.set_progress(kFileProgressBar, static_cast<double>(trace_.length - trace_.remaining) /
                                               static_cast<double>(trace_.length) * 100);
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

  bool fail_at(int state) {
    ops_.progressState = state;
    fail_transfer(link_, trace_);
    return false;
  }

  void fail(int number, const std::string& description) {
    fail_transfer(link_, trace_, number, description);
  }
  void fail(const LinkError& error) { fail(error.number(), error.what()); }

  CableLink& link_;
  Host& host_;
  OperationContext& ops_;
  std::string path_;
  TransferTrace trace_;
};

}  // namespace

void rs232_fetch_file(CableLink& link, const std::string& path, MissingFile missing) {
  FileFetcher(link, path, missing).run();
}

}  // namespace sonarik
