// Plays any number of decoded sounds at once, each at its own rate and volume, into one stream of
// 44100 Hz 16-bit mono samples. The simulation controls it from the window's thread while the audio
// output pulls blocks from another, so every call takes the mixer's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/sound_data.h"

namespace sonarik {

class Mixer {
 public:
  static constexpr int kOutputRate = 44100;
  // Starts, stops, volume and rate changes are ramped over this many output samples (about 3 ms),
  // short enough to sound immediate and long enough that no step in the waveform clicks.
  static constexpr int kRampFrames = 128;
  // The volume scale's floor: -100 dB is silence.
  static constexpr int kSilence = -10000;

  // A voice plays one sound; it starts stopped, at the sound's own rate and full volume.
  int add_voice(std::shared_ptr<const SoundData> sound);

  // Starts a stopped voice from its position; a voice that plays already only takes the new loop
  // flag, so a loop told to play once runs to the end of its pass and stops.
  void play(int voice, bool loop);
  void stop(int voice);
  void rewind(int voice);
  // Hundredths of a decibel, -10000 (silent) .. 0 (as recorded).
  void set_volume(int voice, int hundredthsDb);
  void set_rate(int voice, int samplesPerSecond);

  int rate(int voice) const;
  bool is_playing(int voice) const;
  bool is_looping(int voice) const;

  // Mixes the next `frames` output samples of every playing voice.
  void render(int16_t* out, size_t frames);

  struct Voice {
    std::shared_ptr<const SoundData> sound;
    double position = 0;  // in samples of the sound
    double step = 1;      // sound samples per output sample
    double stepTarget = 1;
    double stepIncrement = 0;
    int stepRampLeft = 0;
    float gain = 0;  // what is applied now, moving towards the target over a ramp
    float gainTarget = 1;
    float gainIncrement = 0;
    int gainRampLeft = 0;
    float volume = 1;  // the gain asked for with set_volume
    int rate = 0;
    bool playing = false;
    bool loop = false;
  };

 private:
  void fade_out_copy(const Voice& voice);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  // Copies of stopped or rewound voices that fade out, so a stop never cuts the waveform.
  std::vector<Voice> fading_;
  std::vector<float> mix_;
};

}  // namespace sonarik
