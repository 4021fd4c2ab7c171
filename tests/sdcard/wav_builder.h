// WAV files with chosen samples, for the conversion and export tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixtures/fixtures.h"

namespace sonarik::testing {

// The standard 44-byte header followed by `data`; `declaredSize` < 0 declares the real size.
inline std::string wav_bytes(int channels, int rate, int bits, const std::string& data,
                             int64_t declaredSize = -1) {
  const uint32_t size = static_cast<uint32_t>(declaredSize < 0 ? data.size() : declaredSize);
  return wav_header(channels, rate, bits, size) + data;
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
