// The few facts the program reads from a WAV file. They sit at fixed places (channels at byte 22,
// rate at 24, bits at 34) and the data size follows the first "data" within the first 5000 bytes,
// which is how the module's own tools read WAV files; other chunk layouts are not interpreted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace sonarik {

inline constexpr size_t kWavHeaderBytes = 5000;

struct WavHeader {
  bool riff = false;
  int channels = 0;
  int64_t rate = 0;
  int bits = 0;
  int64_t dataSize = -1;    // signed 32-bit; negative also when no "data" was found
  int64_t dataOffset = -1;  // where the samples start; -1 when no "data" was found
};

// Reads the facts from the first bytes of a file (at most kWavHeaderBytes are looked at).
WavHeader parse_wav_header(std::string_view head);
// Reads the facts from a file; a file that cannot be read gives the facts of an empty one.
WavHeader read_wav_header(const std::string& path);

// Why a file cannot be used, in the words the user sees, or nothing when it can be used.
struct WavRefusal {
  std::string title;
  std::string text;
};
std::optional<WavRefusal> wav_refusal(const WavHeader& header, const std::string& name,
                                      const Session& session);

}  // namespace sonarik
