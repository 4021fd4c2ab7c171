// Plays the mixer through the system's audio output. The sink pulls short blocks, so what the
// mixer is told (a throttle step, a button) is heard within a few tens of milliseconds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sim/mixer.h"
#include "sim/simulation_setup.h"

class QAudioSink;
class QIODevice;

namespace sonarik {

class MixerAudioOutput {
 public:
  // The sink's buffer: 40 ms keeps the delay below what a user notices on a slider.
  static constexpr int kBufferMilliseconds = 40;

  explicit MixerAudioOutput(Mixer& mixer);
  ~MixerAudioOutput();
  MixerAudioOutput(const MixerAudioOutput&) = delete;
  MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

  // Opens the default output and starts pulling; on failure nothing plays and the failure says
  // why (without any output device, as a missing sound component).
  std::optional<SimulationFailure> start();
  void stop();
  // The output's name, for the user and the log of what played where.
  std::string device_name() const { return deviceName_; }

 private:
  Mixer& mixer_;
  std::unique_ptr<QIODevice> source_;
  std::unique_ptr<QAudioSink> sink_;
  std::string deviceName_;
};

}  // namespace sonarik
