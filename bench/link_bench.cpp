// A 1 MB sound file over the cable against the module emulator, which lets every byte take its
// time on the wire. Reports how much of the line rate the data phase uses and what a file costs
// beyond its data and the pauses the module asks for. Minutes of real waiting, so it is its own
// executable and no test: build/bin/sonarik_link_bench.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/session.h"
#include "link/cable_link.h"
#include "link/file_transfer.h"
#include "platform/qt_serial_port.h"
#include "tests/support/emulator_process.h"
#include "tests/support/temp_folder.h"

namespace sonarik::bench {
namespace {

constexpr size_t kFileSize = 1 << 20;
// Pauses the protocol prescribes around a send: before the file command, after it, after the
// header, after the speed switch, after the switch back.
constexpr double kPrescribedOutsideData = 4 * 0.05;
constexpr double kPrescribedInsideData = 0.05;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class WallClockHost final : public Host {
 public:
  Answer message(MessageIcon, const std::string&, const std::string&, MessageButtons b) override {
    return first_button(b);
  }
  void set_status(const std::string&) override {}
  void show_progress(int, bool) override {}
  void set_progress(int, double) override {}
  void set_busy(bool) override {}
  void pump() override {}
  void delay(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  double monotonic_seconds() override { return now(); }
  char decimal_mark() const override { return '.'; }
  std::optional<std::string> choose_open_file(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> choose_save_file(const FileDialogRequest&) override { return {}; }
};

// The real port, noting when the data phase's speed switches happen.
class TimedPort final : public QtSerialPort {
 public:
  std::vector<double> speedTimes;
  SpeedChange set_speed(int32_t baud) override {
    speedTimes.push_back(now());
    return QtSerialPort::set_speed(baud);
  }
};

void BM_SoundFileTransfer(benchmark::State& state) {
  const auto baud = static_cast<int32_t>(state.range(0));
  testing::TempFolder work;
  work.write("engine.raw", std::string(kFileSize, '\x5A'));
  testing::EmulatorProcess emulator;
  WallClockHost host;
  LanguageTable texts;
  AppSettings settings;
  settings.baudRate = baud;
  Session session{host, texts, settings, {}};
  TimedPort port;
  struct NoPorts final : PortDirectory {
    std::string device(int) override { return {}; }
    std::vector<PortEntry> present() override { return {}; }
  } ports;
  CableLink link{session, port, ports};
  if (!port.open(emulator.device())) {
    state.SkipWithError("cannot open the emulator's port");
    return;
  }
  const double wire = static_cast<double>(kFileSize) * 10 / baud;
  double dataShare = 0, overhead = 0;
  for (auto _ : state) {
    port.speedTimes.clear();
    const double start = now();
    rs232_send_file(link, work.file("engine.raw"));
    const double total = now() - start;
    if (session.ops.transferFailed || port.speedTimes.size() != 2) {
      state.SkipWithError("the transfer failed");
      return;
    }
    const double dataPhase = port.speedTimes[1] - port.speedTimes[0];
    dataShare = wire / (dataPhase - kPrescribedInsideData);
    overhead = total - dataPhase - kPrescribedOutsideData;
    state.SetIterationTime(total);
  }
  state.counters["data_share_of_line_rate"] = dataShare;
  state.counters["fixed_overhead_s"] = overhead;
  state.counters["line_time_s"] = wire;
}
BENCHMARK(BM_SoundFileTransfer)
    ->Arg(115200)
    ->Arg(1500000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sonarik::bench

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
