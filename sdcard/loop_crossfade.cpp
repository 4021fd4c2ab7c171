#include "sdcard/loop_crossfade.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/atomic_file.h"
#include "core/paths.h"
#include "sdcard/sound_measure.h"

namespace sonarik {

std::vector<int16_t> crossfade_loop(const std::vector<int16_t>& x, size_t fade) {
  const size_t n = x.size();
  fade = std::min(fade, n / 4);
  if (fade == 0) return x;
  std::vector<int16_t> y(x.begin(), x.end() - static_cast<std::ptrdiff_t>(fade));
  // Linear gains sum to one, so a steady tone keeps its level through the fade; the first
  // sample is the end's, which follows the new last sample as it always did.
  for (size_t i = 0; i < fade; ++i) {
    const double in = static_cast<double>(i) / static_cast<double>(fade);
    const double blended = x[i] * in + x[n - fade + i] * (1 - in);
    y[i] = static_cast<int16_t>(std::clamp(std::lround(blended), -32768L, 32767L));
  }
  return y;
}

std::string crossfaded_file_path(const std::string& source) {
  return free_wav_path(folder_part(source) + file_stem(source) + "-loop");
}

SoundFileConversion write_crossfaded_loop(const std::string& source, const std::string& target) {
  SoundFileConversion result;
  const auto samples = module_samples(source);
  if (!samples) {
    result.failure = ConversionFailure::CannotRead;
    return result;
  }
  const std::vector<int16_t> mended = crossfade_loop(*samples);
  // Written to a temporary beside the target first, then given its name by the conversion, whose
  // rule is never to replace a file; 44100 Hz 16-bit mono passes it unchanged.
  std::string temporary;
  const int fd = create_temporary_beside(target, temporary);
  if (fd < 0) {
    result.failure = ConversionFailure::CannotWrite;
    result.detail = std::strerror(errno);
    return result;
  }
  SF_INFO info{};
  info.samplerate = kModuleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  bool written = false;
  if (SNDFILE* file = sf_open_fd(::dup(fd), SFM_WRITE, &info, SF_TRUE)) {
    const auto count = static_cast<sf_count_t>(mended.size());
    written = sf_write_short(file, mended.data(), count) == count;
    written = sf_close(file) == 0 && written;
  }
  if (written) {
    result = convert_sound_file(temporary, target, {kModuleRate, 16, true});
  } else {
    result.failure = ConversionFailure::CannotWrite;
    result.detail = sf_strerror(nullptr);
  }
  ::unlink(temporary.c_str());
  ::close(fd);
  return result;
}

}  // namespace sonarik
