// Plays the mixer through the system's audio output. The mixer runs on the program's own clock:
// every few milliseconds it is advanced by the time that passed and what it rendered goes to the
// audio stream. So sounds end, waits finish and the simulation moves on time whether the device
// plays, stalls or was never there.
#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_stream.h"
#include "sim/mixer.h"
#include "sim/simulation_setup.h"

class QTimer;

namespace sonarik {

class MixerAudioOutput {
 public:
  // How often the mixer is advanced; matches the simulation's tick.
  static constexpr int kRenderMilliseconds = 10;
  // How long start() lets the event loop run while the device opens before giving up on it.
  static constexpr std::chrono::milliseconds kOpenTimeout{10000};

  explicit MixerAudioOutput(Mixer& mixer);
  ~MixerAudioOutput();
  MixerAudioOutput(const MixerAudioOutput&) = delete;
  MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

  // Starts the clock and opens the default output in the background; returns at once.
  void begin();
  // begin(), then lets the event loop run until the device plays or failed; on failure nothing
  // plays and the failure says why (without any output device, as a missing sound component).
  std::optional<SimulationFailure> start(std::chrono::milliseconds limit = kOpenTimeout);
  void stop();
  // Advances the mixer to the present and queues what it rendered; the timer calls it.
  void render_due();

  std::string device_name() const { return stream_.device_name(); }
  const AudioStream& stream() const { return stream_; }

 private:
  Mixer& mixer_;
  AudioStream stream_;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
  long long renderedFrames_ = 0;
  std::vector<int16_t> block_;
};

}  // namespace sonarik
