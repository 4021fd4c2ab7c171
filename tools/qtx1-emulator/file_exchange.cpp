/*
 * Plays the module's side of a file exchange once the dispatcher has answered a file command.
 * receive_file reads and checks the header and answers it with one byte. receive_data then
 * collects the blocks, acknowledges them and stores the file on the card. send_file reads the
 * header, looks the file up and answers with a found byte and the length; after the program's
 * start byte, send_data sends blocks, each followed by await_handshake. Every wait has a deadline,
 * and when it passes the exchange is logged as abandoned and control goes back to the caller.
 */
#include "tools/qtx1-emulator/file_exchange.h"

#include <algorithm>

#include "tools/qtx1-emulator/command_table.h"
#include "tools/qtx1-emulator/speed_check.h"

namespace sonarik::emulator {
namespace {

constexpr std::size_t kReceiveBlockSize = 2048;
constexpr std::size_t kSendBlockSize = 512;
constexpr char kAccepted = 0x01;
constexpr char kRefused = 0x00;
constexpr std::uint8_t kStartByte = 0x00;
constexpr std::uint8_t kAckByte = 0x01;

// How long the module waits for the program's next step before it gives the exchange up. Each is
// a little longer than the program's own limit for the step before (1 s for a reply, 3 s for an
// acknowledgement, 2 s for a block), so a slow program is never cut off.
constexpr auto kHeaderWait = std::chrono::milliseconds(1500);
constexpr auto kBlockWait = std::chrono::milliseconds(3500);
constexpr auto kHandshakeWait = std::chrono::milliseconds(2500);

Clock::time_point after(Clock::duration wait) {
  return Clock::now() + wait;
}

}  // namespace

// All 18 bytes must arrive under one deadline; on a timeout or stop the partial header stays in
// the link's buffer for the dispatcher.
std::optional<FileHeader> FileExchange::read_header(std::string_view exchange) {
  auto bytes = link_.read(kFileHeaderSize, after(kHeaderWait));
  if (!bytes) {
    report_.event("transfer-abandoned " + std::string(exchange) + " header");
    return std::nullopt;
  }
  check_frame_speed(link_.speed(), std::string(exchange) + " header", report_);
  return parse_file_header(*bytes);
}

std::string FileExchange::checked_card_name(const FileHeader& header) {
  for (const auto& problem : header.problems) report_.violation("header: " + problem);
  std::string name = CardFolder::card_name(header.name);
  if (name != header.name)
    report_.violation("header: the file name \"" + header.name + "\" is not a plain name");
  return name;
}

void FileExchange::receive_file() {
  auto header = read_header("receive");
  if (!header) return;
  std::string name = checked_card_name(*header);
  bool dataSpeed = uses_data_speed(header->name);
  if (!dataSpeed && header->baudCode != kFrameBaudCode)
    report_.violation("header: speed code " + std::to_string(header->baudCode) + " for " +
                      header->name + ", which travels at 115200 baud (code 103)");
  if (faults_.fires(FaultKind::NoHeaderReply, kReceiveFile)) {
    report_.event("header-unanswered " + name);
    return;
  }
  // Because of the short-circuit, an empty name is refused without consulting RefuseHeader, so a
  // fault marked once is kept for a later header.
  if (name.empty() || faults_.fires(FaultKind::RefuseHeader)) {
    report_.event("header-refused " + name);
    link_.send(std::string(1, kRefused));
    return;
  }
  link_.send(std::string(1, kAccepted));
  receive_data(*header, name);
}

void FileExchange::receive_data(const FileHeader& header, const std::string& name) {
  std::string data;
  bool speedReported = false;
  // Blocks are numbered from 1, the same k a LoseAck fault names. On a timeout the count logged is
  // the bytes taken so far, e.g. 4096 when the third block of a 5000-byte file never comes.
  for (unsigned block = 1; data.size() < header.length; ++block) {
    std::size_t size = std::min<std::size_t>(kReceiveBlockSize, header.length - data.size());
    auto bytes = link_.read(size, after(kBlockWait));
    if (!bytes) {
      report_.event("transfer-abandoned " + name + " " + std::to_string(data.size()));
      return;
    }
    data += *bytes;
    unsigned rate = link_.speed();
    if (!speedReported && !speed_fits_code(rate, header.baudCode)) {
      speedReported = true;
      report_.violation("data of " + name + " came at " + std::to_string(rate) +
                        " baud, the header announced code " + std::to_string(header.baudCode));
    }
    // The block is read but neither acknowledged nor stored, even when it is the last one.
    if (faults_.fires(FaultKind::LoseAck, block)) {
      report_.event("ack-lost " + name + " " + std::to_string(block));
      return;
    }
    // The file is on the card before the last acknowledgement, so the program finds it there as
    // soon as its transfer has ended.
    if (data.size() == header.length && !store(name, data)) return;
    link_.send(std::string(1, static_cast<char>(kAckByte)));
  }
  // A zero-length file has no data phase: the loop never runs, and the file is stored here without
  // any acknowledgement.
  if (header.length == 0) store(name, data);
}

bool FileExchange::store(const std::string& name, const std::string& data) {
  if (auto error = card_.store(name, data)) {
    report_.event("store-failed " + name + " " + error.message());
    return false;
  }
  report_.event("file-received " + name + " " + std::to_string(data.size()));
  return true;
}

void FileExchange::send_file() {
  auto header = read_header("send");
  if (!header) return;
  std::string name = checked_card_name(*header);
  if (header->baudCode != kFrameBaudCode || header->length != 0)
    report_.violation("header: a fetch announces code 103 and length 0, not code " +
                      std::to_string(header->baudCode) + " and length " +
                      std::to_string(header->length));
  if (faults_.fires(FaultKind::NoHeaderReply, kSendFile)) {
    report_.event("header-unanswered " + name);
    return;
  }
  std::optional<std::string> bytes;
  if (!name.empty() && !faults_.fires(FaultKind::MissingFile, name)) bytes = card_.read(name);
  if (!bytes) {
    report_.event("file-missing " + name);
    // The not-found answer has the same five bytes as a found one: the refused byte and a length
    // of zero.
    link_.send(std::string(1, kRefused) + big_endian_32(0));
    return;
  }
  if (!bytes->empty() && faults_.fires(FaultKind::CorruptReadback, name))
    (*bytes)[bytes->size() / 2] = static_cast<char>(~(*bytes)[bytes->size() / 2]);
  if (bytes->empty()) report_.event("file-sent " + name + " 0");
  link_.send(std::string(1, kAccepted) + big_endian_32(static_cast<std::uint32_t>(bytes->size())));
  // A wrong start byte is reported but still lets the data follow; only a timeout or a new frame
  // stops the exchange here.
  if (await_handshake(kStartByte, "start byte", name)) send_data(name, *bytes);
}

void FileExchange::send_data(const std::string& name, const std::string& bytes) {
  unsigned block = 0;
  // For 1100 bytes the offsets are 0, 512 and 1024; the last chunk is 76 bytes, and 1024 + 76 =
  // 1100 marks it as the last.
  for (std::size_t offset = 0; offset < bytes.size(); offset += kSendBlockSize) {
    ++block;
    if (faults_.fires(FaultKind::LoseBlock, block)) {
      report_.event("block-lost " + name + " " + std::to_string(block));
      return;
    }
    check_frame_speed(link_.speed(), "data of " + name, report_);
    std::string_view chunk = std::string_view(bytes).substr(offset, kSendBlockSize);
    // Logged before the last block goes out: once the program has it, the line is there.
    if (offset + chunk.size() == bytes.size())
      report_.event("file-sent " + name + " " + std::to_string(bytes.size()));
    link_.send(chunk);
    if (!await_handshake(kAckByte, "acknowledgement", name)) return;
  }
}

bool FileExchange::await_handshake(std::uint8_t expected, std::string_view what,
                                   const std::string& name) {
  // Peeked, not read, so a frame-start byte stays buffered for the dispatcher's loop.
  auto next = link_.peek_byte(after(kHandshakeWait));
  if (!next) {
    report_.event("transfer-abandoned " + name + " " + std::string(what));
    return false;
  }
  // The program gave the exchange up and begins its next command: leave the frame for the
  // dispatcher.
  if (*next == kFrameStart) {
    report_.event("transfer-abandoned " + name + " " + std::string(what));
    return false;
  }
  link_.read(1, ModuleLink::kForever);
  // A wrong byte is reported yet counts as the handshake, so the exchange goes on.
  if (*next != expected)
    report_.violation("expected " + std::string(what) + " " + hex_byte(expected) +
                      " from the program, got " + hex_byte(*next));
  return true;
}

}  // namespace sonarik::emulator
