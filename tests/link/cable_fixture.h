// The cable tests' bench: the module emulator on its pseudo-terminal, the real Qt serial port
// (tapped, so a test can see what went over it and when the speed changed) and a session whose
// host waits for real, as the protocol's time limits need.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/cable_link.h"
#include "platform/qt_serial_port.h"
#include "tests/support/emulator_process.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {

// A recording host on the real clock: delays really wait, and every progress value is kept.
class WireHost : public RecordingHost {
 public:
  std::vector<double> progress;  // bar 1, in order
  void set_progress(int bar, double percent) override;
  void delay(double seconds) override;
  double monotonic_seconds() override;
};

// The real port, with a record of what the program wrote and which speeds it set.
class TappedPort final : public QtSerialPort {
 public:
  std::vector<std::string> writes;
  std::vector<int32_t> speeds;      // every set_speed, in order
  std::vector<std::string> events;  // "write N" and "speed N" in order

  bool write(std::string_view bytes) override;
  SpeedChange set_speed(int32_t baud) override;
  void forget() {
    writes.clear();
    speeds.clear();
    events.clear();
  }
};

// Port numbers name the devices a test lists.
class ListedPorts final : public PortDirectory {
 public:
  std::vector<std::string> devices;
  std::string device(int number) override;
  std::vector<PortEntry> present() override;
};

class CableTest : public ::testing::Test {
 protected:
  // Starts the emulator with these options and points the link at its device.
  void start(std::vector<std::string> options = {});
  // Opens the port directly, without the identification exchange.
  void open_port();
  // Stops the emulator; its exit code (0: it saw no protocol or speed violation).
  int stop_emulator() { return emulator->stop(); }
  // The lines of the emulator's log.
  std::vector<std::string> log_lines() const;
  bool logged(const std::string& line) const;
  // A file in the emulator's card folder; empty when it is missing.
  std::string card_file(const std::string& name) const;

  TestSession s;
  WireHost host;
  Session session{host, s.texts, s.settings, {}};
  TappedPort port;
  ListedPorts ports;
  CableLink link{session, port, ports};
  TempFolder work;
  std::unique_ptr<EmulatorProcess> emulator;
  std::string logPath = work.file("emulator.log");
};

}  // namespace sonarik::testing
