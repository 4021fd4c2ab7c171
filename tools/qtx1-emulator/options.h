// The emulator's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/qtx1-emulator/fault_plan.h"

namespace sonarik::emulator {

struct Options {
  std::string card;  // empty: a fresh temporary folder
  std::string version = "V1.40a";
  std::string firmwareKey = "140a1";  // shares bytes with the version: "V1.40a" stays whole
  std::optional<std::string> ident;
  std::string diagnosisFile;
  FaultPlan faults;
  bool wireTime = true;
  std::string logFile;
};

struct CommandLine {
  Options options;
  bool help = false;
  std::string error;  // not empty when the command line is not usable
};

CommandLine parse_command_line(const std::vector<std::string>& arguments);

std::string help_text();

}  // namespace sonarik::emulator
