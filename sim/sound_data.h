// A sound decoded once into memory, at the rate it was recorded with, for the mixer to play at
// any rate.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sonarik {

struct SoundData {
  std::vector<float> samples;  // mono, full scale = 1.0
  int rate = 0;                // samples per second of `samples`
};

struct SoundDecodeError {
  int number = 0;
  std::string text;
};

// Reads a WAV file, mixes stereo down to mono (the module plays one channel) and scales it by
// `volumePercent` / 100, clamped to full scale as the card's converted file is.
std::shared_ptr<const SoundData> decode_sound(const std::string& path, int volumePercent,
                                              SoundDecodeError& error);

}  // namespace sonarik
