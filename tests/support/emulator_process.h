// The module emulator (tools/qtx1-emulator) as a child process for the cable tests: started with
// the given options on a fresh pseudo-terminal, stopped at the end of the test at the latest.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace sonarik::testing {

class EmulatorProcess {
 public:
  // Starts the emulator with `args` (its command-line options). Without "--card" among them a
  // temporary card folder is made, passed and removed again at the end. Throws
  // std::runtime_error when the emulator does not come up.
  explicit EmulatorProcess(std::vector<std::string> args = {});
  ~EmulatorProcess();
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  // The pseudo-terminal to open as the serial port.
  const std::string& device() const { return device_; }
  // The card folder, ending in a separator.
  const std::string& card() const { return card_; }

  // Asks the emulator to end (SIGTERM) and returns its exit code: 0, or 3 when it saw a protocol
  // or line-speed violation; 128 + n when signal n ended it. Later calls return the same code.
  int stop();

 private:
  void start(const std::vector<std::string>& args);
  std::string read_first_line();
  int wait_for_exit();

  std::unique_ptr<TempFolder> ownCard_;
  std::string card_;
  std::string device_;
  pid_t pid_ = -1;
  int output_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace sonarik::testing
