// The module's side of the two file exchanges that follow an answered file command: receiving a
// file from the program (0x06) and sending one to it (0x07).
//
// Receive: 18-byte header at 115200 baud -> 1 byte (0x01 accepted) -> data in blocks of 2048
// bytes at the announced speed, each acknowledged with 1 byte.
// Send: 18-byte header -> 5 bytes (0x01 found, length) -> the program starts with 0x00, then
// blocks of 512 bytes, each acknowledged by the program with 0x01.
//
// The program never resumes a broken exchange: whenever it stops answering, the module gives the
// exchange up and waits for the next command frame.
#pragma once

#include "tools/qtx1-emulator/card_folder.h"
#include "tools/qtx1-emulator/fault_plan.h"
#include "tools/qtx1-emulator/file_header.h"
#include "tools/qtx1-emulator/module_link.h"
#include "tools/qtx1-emulator/report.h"

namespace sonarik::emulator {

class FileExchange {
 public:
  FileExchange(ModuleLink& link, const CardFolder& card, FaultPlan& faults, Report& report)
      : link_(link), card_(card), faults_(faults), report_(report) {}

  void receive_file();
  void send_file();

 private:
  // The header at 115200 baud; nullopt when the program gave up before sending it whole.
  std::optional<FileHeader> read_header(std::string_view exchange);
  // Reports what the header breaks; the name to use on the card (empty when none is usable).
  std::string checked_card_name(const FileHeader& header);
  void receive_data(const FileHeader& header, const std::string& name);
  // Stores a whole received file on the card; false when the card refused it.
  bool store(const std::string& name, const std::string& data);
  void send_data(const std::string& name, const std::string& bytes);
  // The program's one-byte handshake during a send; false when the exchange ends here.
  bool await_handshake(std::uint8_t expected, std::string_view what, const std::string& name);

  ModuleLink& link_;
  const CardFolder& card_;
  FaultPlan& faults_;
  Report& report_;
};

}  // namespace sonarik::emulator
