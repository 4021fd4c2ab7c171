// The module's main loop: recognises command frames among the bytes from the program, checks
// them, answers them (or, on request, fails to) and hands file commands to the file exchange.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/qtx1-emulator/card_folder.h"
#include "tools/qtx1-emulator/command_table.h"
#include "tools/qtx1-emulator/diagnosis_source.h"
#include "tools/qtx1-emulator/fault_plan.h"
#include "tools/qtx1-emulator/file_exchange.h"
#include "tools/qtx1-emulator/module_link.h"
#include "tools/qtx1-emulator/report.h"

namespace sonarik::emulator {

struct ModuleIdentity {
  std::string version;                      // 6 characters
  std::string firmwareKey;                  // 5 characters
  std::optional<std::string> foreignReply;  // answers identification in place of the module
};

class FrameDispatcher {
 public:
  FrameDispatcher(ModuleLink& link, FileExchange& files, DiagnosisSource& diagnosis,
                  const CardFolder& card, FaultPlan& faults, Report& report,
                  ModuleIdentity identity)
      : link_(link),
        files_(files),
        diagnosis_(diagnosis),
        card_(card),
        faults_(faults),
        report_(report),
        identity_(std::move(identity)) {}

  // Serves until a stop is requested.
  void serve();

 private:
  // A byte outside a command frame: the reset prefix, a frame meant for a partner device on the
  // same kind of cable, or noise.
  void handle_other(std::uint8_t first);
  void handle_frame(std::string_view frame, bool prefixed);
  std::string reply_for(const CommandInfo& command, std::uint8_t parameter1);
  // Sends the reply, altered by the faults that apply; true when it went out as the module
  // means it, so the command's action follows.
  bool answer(const CommandInfo& command, std::string reply);
  // The log line of a command that only changes the module's state.
  std::optional<std::string> describe(const CommandInfo& command, std::uint8_t parameter1,
                                      std::uint8_t parameter2) const;
  // What follows a good reply: the file exchanges and the firmware installation.
  void act(const CommandInfo& command);
  void install_firmware();

  ModuleLink& link_;
  FileExchange& files_;
  DiagnosisSource& diagnosis_;
  const CardFolder& card_;
  FaultPlan& faults_;
  Report& report_;
  ModuleIdentity identity_;
};

}  // namespace sonarik::emulator
