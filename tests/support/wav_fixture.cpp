#include <cstdint>
#include <string>

#include "tests/support/test_session.h"

namespace sonarik::testing {
namespace {

void put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string make_wav(int channels, int rate, int bits, int dataBytes) {
  std::string wav = "RIFF";
  put(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  put(wav, 16, 4);
  put(wav, 1, 2);
  put(wav, channels, 2);
  put(wav, rate, 4);
  put(wav, rate * channels * bits / 8, 4);
  put(wav, channels * bits / 8, 2);
  put(wav, bits, 2);
  wav += "data";
  put(wav, dataBytes, 4);
  wav.append(dataBytes, bits == 8 ? '\x80' : '\0');
  return wav;
}

}  // namespace sonarik::testing
