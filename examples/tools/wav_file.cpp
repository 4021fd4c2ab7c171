#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine_sounds {
namespace {

// WAV fields are little-endian whatever machine builds the example.
void put_le(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put_sample(std::string& out, float sample, int bitsPerSample) {
  const double x = std::clamp(static_cast<double>(sample), -1.0, 1.0);
  if (bitsPerSample == 8) {
    // 8-bit WAV samples are unsigned with 128 as silence.
    out.push_back(static_cast<char>(std::lround(x * 127) + 128));
  } else {
    put_le(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x * 32767))), 2);
  }
}

}  // namespace

bool write_wav(const std::string& path, const WavFormat& format, std::span<const float> samples) {
  std::string data;
  for (float sample : samples)
    for (int c = 0; c < format.channels; ++c) put_sample(data, sample, format.bitsPerSample);

  const uint32_t blockAlign = format.channels * format.bitsPerSample / 8;
  const uint32_t padding = data.size() % 2;  // RIFF chunks start on even offsets
  std::string file;
  file += "RIFF";
  put_le(file, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size() + padding), 4);
  file += "WAVEfmt ";
  put_le(file, 16, 4);
  put_le(file, 1, 2);  // PCM
  put_le(file, format.channels, 2);
  put_le(file, format.sampleRate, 4);
  put_le(file, format.sampleRate * blockAlign, 4);
  put_le(file, blockAlign, 2);
  put_le(file, format.bitsPerSample, 2);
  file += "data";
  put_le(file, static_cast<uint32_t>(data.size()), 4);
  file += data;
  if (padding) file.push_back('\0');

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace engine_sounds
