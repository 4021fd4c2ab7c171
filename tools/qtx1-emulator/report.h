// What the emulator tells about the exchanges: one line per event in the log file (when one was
// named), and each violation of the protocol or of the line speed on stderr. Any violation makes
// the exit code 3, so a test sees it even when the program itself got along.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace sonarik::emulator {

class Report {
 public:
  // An empty path keeps no log. Throws std::runtime_error when the log cannot be opened.
  explicit Report(const std::string& logPath);

  void event(std::string_view line);
  void violation(std::string_view text);
  bool violated() const { return violated_; }

 private:
  std::ofstream log_;
  bool violated_ = false;
};

// "0x06": how commands and bytes are named in the log and in messages.
std::string hex_byte(unsigned value);

}  // namespace sonarik::emulator
