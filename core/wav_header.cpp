/*
 * Reads the head of a WAV file and judges whether the module can play it. read_wav_header reads at
 * most kWavHeaderBytes bytes and passes them to parse_wav_header, which takes channels, sample
 * rate and bits per sample from their fixed offsets in the standard format chunk and looks for the
 * first "data" chunk. wav_refusal then checks these fields in order and gives the first refusal's
 * title and message.
 */
#include "core/wav_header.h"

#include <algorithm>
#include <fstream>

#include "core/text.h"

namespace sonarik {
namespace {

// Bytes beyond the end count as zero, so a short file reads like one padded with zeros.
uint32_t little_endian(std::string_view bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    const size_t k = at + static_cast<size_t>(i);
    // Bytes are combined from the highest address down, so the first byte ends up lowest.
    value = (value << 8) | (k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u);
  }
  return value;
}

// "data" in any case; the caller guarantees four bytes at `at`.
bool is_data_tag(std::string_view bytes, size_t at) {
  static constexpr char kTag[] = "data";
  for (size_t i = 0; i < 4; ++i)
    if ((bytes[at + i] | 0x20) != kTag[i]) return false;
  return true;
}

}  // namespace

WavHeader parse_wav_header(std::string_view head) {
  head = head.substr(0, std::min(head.size(), kWavHeaderBytes));
  WavHeader header;
  header.riff = istarts_with(head, "RIFF");
  header.channels = static_cast<int>(little_endian(head, 22, 2));
  header.rate = little_endian(head, 24, 4);
  header.bits = static_cast<int>(little_endian(head, 34, 2));
  // The scan goes byte by byte, so a "data" tag is found at any position, not only on chunk
  // boundaries.
  for (size_t at = 0; at + 4 <= head.size(); ++at) {
    if (!is_data_tag(head, at)) continue;
    // Only the first "data" counts, and its size must lie within the bytes read.
    if (at + 8 <= head.size()) {
      header.dataSize = static_cast<int32_t>(little_endian(head, at + 4, 4));
      header.dataOffset = static_cast<int64_t>(at + 8);
    }
    break;
  }
  return header;
}

WavHeader read_wav_header(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string head(kWavHeaderBytes, '\0');
  file.read(head.data(), static_cast<std::streamsize>(kWavHeaderBytes));
  // A short or unreadable file keeps only the bytes actually read, and the missing fields then
  // read as zero.
  head.resize(static_cast<size_t>(std::max<std::streamsize>(0, file.gcount())));
  return parse_wav_header(head);
}

std::optional<WavRefusal> wav_refusal(const WavHeader& f, const std::string& name,
                                      const Session& s) {
  const std::string lead = s.text(292) + name;
  const std::string advice = "\n\n" + s.text(305);
  // The checks run in order and the first failure wins: no RIFF tag, then channels other than 1 or
  // 2, rate other than 44100 or 22050, bits other than 8 or 16.
  if (!f.riff) return WavRefusal{s.text(297), lead + s.text(296)};
  if (f.channels != 1 && f.channels != 2)
    return WavRefusal{s.text(297), lead + s.text(298) + advice};
  if (f.rate != 44100 && f.rate != 22050)
    return WavRefusal{s.text(297),
                      lead + s.text(299) + std::to_string(f.rate) + s.text(300) + advice};
  if (f.bits != 8 && f.bits != 16)
    return WavRefusal{s.text(297),
                      lead + s.text(301) + std::to_string(f.bits) + s.text(302) + advice};
  // A negative data size is refused with an empty title and the file's name on its own line.
  if (f.dataSize < 0) return WavRefusal{"", s.text(258) + "\n" + name};
  return std::nullopt;
}

}  // namespace sonarik
