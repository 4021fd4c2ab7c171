#include "tests/link/cable_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/file_io.h"

namespace sonarik::testing {

void WireHost::set_progress(int bar, double percent) {
  RecordingHost::set_progress(bar, percent);
  if (bar == 1) progress.push_back(percent);
}

void WireHost::delay(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double WireHost::monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool TappedPort::write(std::string_view bytes) {
  writes.emplace_back(bytes);
  events.push_back("write " + std::to_string(bytes.size()));
  return QtSerialPort::write(bytes);
}

SpeedChange TappedPort::set_speed(int32_t baud) {
  speeds.push_back(baud);
  events.push_back("speed " + std::to_string(baud));
  return QtSerialPort::set_speed(baud);
}

std::string ListedPorts::device(int number) {
  return number >= 1 && static_cast<size_t>(number) <= devices.size() ? devices[number - 1] : "";
}

std::vector<PortEntry> ListedPorts::present() {
  std::vector<PortEntry> entries;
  for (size_t i = 0; i < devices.size(); ++i)
    entries.push_back({static_cast<int>(i) + 1, devices[i], ""});
  return entries;
}

void CableTest::start(std::vector<std::string> options) {
  // Each emulator run gets a log of its own, and the identity the tests expect.
  std::filesystem::remove(logPath);
  options.insert(options.end(),
                 {"--log", logPath, "--version", "V1.40a", "--firmware-key", "140a1"});
  emulator = std::make_unique<EmulatorProcess>(options);
  link.device = emulator->device();
}

void CableTest::open_port() {
  ASSERT_TRUE(port.open(emulator->device()));
}

std::vector<std::string> CableTest::log_lines() const {
  std::vector<std::string> lines;
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool CableTest::logged(const std::string& line) const {
  for (const std::string& l : log_lines())
    if (l == line) return true;
  return false;
}

std::string CableTest::card_file(const std::string& name) const {
  std::string bytes;
  read_file_bytes(emulator->card() + name, bytes);
  return bytes;
}

}  // namespace sonarik::testing
