// A private PulseAudio daemon with one null sink, started by the test that needs real audio
// output, and a recorder of what reaches that sink (its monitor). The daemon runs in a runtime
// folder of its own, so it needs no session bus, no login session and no other sound server, and
// ends with the test.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace sonarik::testing {

class PulseNullSink {
 public:
  static constexpr const char* kSinkName = "sonarik_test";

  // Starts the daemon and points this process's sound clients (PULSE_SERVER) at it. Must come
  // before the first use of audio in the process.
  PulseNullSink();
  ~PulseNullSink();

  // False when the daemon could not start here; why() says what failed.
  bool running() const { return running_; }
  const std::string& why() const { return why_; }

  // Stops the daemon in its tracks, as a hung sound server, and lets it go on again.
  void freeze(bool frozen);

  // Starts and stops recording the sink's monitor (16-bit mono samples at 44100 Hz).
  void start_recording();
  std::vector<int16_t> stop_recording();

 private:
  TempFolder runtime_;
  std::string server_;
  bool running_ = false;
  std::string why_;
  std::unique_ptr<QProcess> recorder_;
};

// Points this process's sound clients at a server that is not there.
void use_absent_sound_server();

// The dominant frequency of a stretch of samples, from its rising zero crossings; 0 when silent.
double tone_frequency(const std::vector<int16_t>& samples, size_t from, size_t count);

// The largest magnitude in a stretch of samples.
int peak_level(const std::vector<int16_t>& samples, size_t from, size_t count);

// The frequency of every 100 ms stretch of a recording that has sound in it, in order.
std::vector<double> tone_track(const std::vector<int16_t>& samples);

// Lets the event loop run for a while.
void run_for(int milliseconds);

// The longest gap between two ticks of a 5 ms timer while it lives: how long the event loop was
// held by whatever ran meanwhile.
class EventLoopWatch {
 public:
  EventLoopWatch();
  qint64 longest() const { return std::max(longest_, clock_.elapsed()); }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

}  // namespace sonarik::testing
