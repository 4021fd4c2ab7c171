// Writes PCM WAV files in the formats the module's converter accepts.
#pragma once

#include <span>
#include <string>

namespace engine_sounds {

struct WavFormat {
  int sampleRate;     // 44100 or 22050
  int channels;       // 1 or 2
  int bitsPerSample;  // 8 or 16
};

// Writes the mono `samples` (in [-1, 1]) to every channel. Returns false when the file could not
// be written.
bool write_wav(const std::string& path, const WavFormat& format, std::span<const float> samples);

}  // namespace engine_sounds
