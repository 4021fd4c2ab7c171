// Any bytes as a WAV file: the header reader and the converter must convert or refuse, never read
// outside the bytes, crash or hang. The file path is the one the export takes; the in-memory
// conversion runs too, with the volume taken from the input, so the scaling and clamping get
// fuzzed as well.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "core/wav_header.h"
#include "fuzz/scratch_folder.h"
#include "sdcard/sound_conversion.h"
#include "sdcard/wav_to_raw.h"

namespace {

using namespace sonarik;

const std::filesystem::path& scratch() {
  static const fuzzing::ScratchFolder folder;
  return folder.path();
}

void convert_in_memory(std::string_view bytes) {
  const WavHeader header = parse_wav_header(bytes);
  const int format = conversion_format(header);
  if (format == 0 || header.dataOffset < 0) return;
  const size_t offset = static_cast<size_t>(header.dataOffset);
  const size_t size = bytes.size() > offset ? bytes.size() - offset : 0;
  // A volume anywhere in the 16-bit range, as an edited project could hold.
  const int volume =
      bytes.size() >= 2
          ? static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) |
                                                       (static_cast<uint8_t>(bytes[1]) << 8)))
          : 100;
  std::vector<uint8_t> out;
  convert_piece(format, reinterpret_cast<const uint8_t*>(bytes.data()) + offset, size, volume, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  convert_in_memory(bytes);

  const std::string wavPath = (scratch() / "input.wav").string();
  std::ofstream(wavPath, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  SilentHost host;
  LanguageTable texts = LanguageTable::numbered();
  AppSettings settings;
  Session session{host, texts, settings, {}};
  convert_wav_to_raw(wavPath, (scratch() / "001.raw").string(), 150, "input.wav", session);
  return 0;
}
