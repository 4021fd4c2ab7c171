// WAV files with chosen samples, for the conversion and export tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonarik::testing {

inline void put_le(std::string& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The standard 44-byte header followed by `data`; `declaredSize` < 0 declares the real size.
inline std::string wav_bytes(int channels, int rate, int bits, const std::string& data,
                             int64_t declaredSize = -1) {
  const uint32_t size = static_cast<uint32_t>(declaredSize < 0 ? data.size() : declaredSize);
  std::string bytes = "RIFF";
  put_le(bytes, 36 + size, 4);
  bytes += "WAVEfmt ";
  put_le(bytes, 16, 4);
  put_le(bytes, 1, 2);
  put_le(bytes, static_cast<uint32_t>(channels), 2);
  put_le(bytes, static_cast<uint32_t>(rate), 4);
  put_le(bytes, static_cast<uint32_t>(rate * channels * bits / 8), 4);
  put_le(bytes, static_cast<uint32_t>(channels * bits / 8), 2);
  put_le(bytes, static_cast<uint32_t>(bits), 2);
  bytes += "data";
  put_le(bytes, size, 4);
  return bytes + data;
}

// 16-bit little-endian sample bytes.
inline std::string samples16(const std::vector<int>& samples) {
  std::string bytes;
  for (int s : samples) put_le(bytes, static_cast<uint32_t>(s), 2);
  return bytes;
}

inline std::vector<int> raw_samples(const std::vector<uint8_t>& raw) {
  std::vector<int> samples;
  for (size_t i = 0; i + 1 < raw.size(); i += 2)
    samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(raw[i] | (raw[i + 1] << 8))));
  return samples;
}

}  // namespace sonarik::testing
