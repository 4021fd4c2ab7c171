#include "tools/qtx1-emulator/report.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace sonarik::emulator {

Report::Report(const std::string& logPath) {
  if (logPath.empty()) return;
  log_.open(logPath, std::ios::app);
  if (!log_) throw std::runtime_error("cannot open the log file " + logPath);
}

// Flushed line by line: tests read the log while the emulator runs.
void Report::event(std::string_view line) {
  if (log_.is_open()) log_ << line << std::endl;
}

void Report::violation(std::string_view text) {
  violated_ = true;
  std::cerr << "violation: " << text << std::endl;
  event(std::string("violation ") + std::string(text));
}

std::string hex_byte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", value & 0xFFu);
  return text;
}

}  // namespace sonarik::emulator
