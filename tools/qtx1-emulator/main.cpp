// qtx1-emulator: a QTX-1 module on a pseudo-terminal, for the cable protocol's tests and for
// trying the program without a module. See --help.
#include <stdlib.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "tools/qtx1-emulator/card_folder.h"
#include "tools/qtx1-emulator/diagnosis_source.h"
#include "tools/qtx1-emulator/file_exchange.h"
#include "tools/qtx1-emulator/frame_dispatch.h"
#include "tools/qtx1-emulator/module_link.h"
#include "tools/qtx1-emulator/options.h"
#include "tools/qtx1-emulator/pty_line.h"
#include "tools/qtx1-emulator/report.h"
#include "tools/qtx1-emulator/stop_signal.h"
#include "tools/qtx1-emulator/wire_pacer.h"

namespace {

using namespace sonarik::emulator;

constexpr int kExitViolation = 3;
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// A card folder of our own when none was given; it stays after the run so its files can be
// looked at.
std::string fresh_card_folder() {
  std::string pattern = sonarik::temp_folder() + "qtx1-card-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a card folder");
  std::cerr << "card folder: " << pattern << std::endl;
  return pattern;
}

int run(Options& options) {
  StopSignal::install();
  Report report(options.logFile);
  DiagnosisSource diagnosis(options.version);
  if (!options.diagnosisFile.empty()) diagnosis.play_recording(options.diagnosisFile);
  CardFolder card(options.card.empty() ? fresh_card_folder() : options.card);

  PtyLine line;
  WirePacer pacer(options.wireTime);
  ModuleLink link(line, pacer);
  FileExchange files(link, card, options.faults, report);
  FrameDispatcher dispatcher(link, files, diagnosis, card, options.faults, report,
                             {options.version, options.firmwareKey, options.ident});
  // The device path is the first line: whoever started us reads it to know what to open.
  std::cout << line.device() << std::endl;
  dispatcher.serve();
  return report.violated() ? kExitViolation : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine commandLine = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.help) {
    std::cout << help_text();
    return 0;
  }
  if (!commandLine.error.empty()) {
    std::cerr << "qtx1-emulator: " << commandLine.error << "\n" << help_text();
    return kExitUsage;
  }
  try {
    return run(commandLine.options);
  } catch (const std::exception& error) {
    std::cerr << "qtx1-emulator: " << error.what() << std::endl;
    return kExitFailure;
  }
}
