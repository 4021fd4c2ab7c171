#include "sim/sound_data.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>

#include "core/paths.h"

namespace sonarik {

std::shared_ptr<const SoundData> decode_sound(const std::string& path, int volumePercent,
                                              SoundDecodeError& error) {
  // A pipe or a device would block the opening or never end: only a file is a sound.
  std::error_code fileError;
  if (!std::filesystem::is_regular_file(native_path(path), fileError)) {
    error = {SF_ERR_UNRECOGNISED_FORMAT, "not a regular file"};
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(native_path(path).c_str(), SFM_READ, &info);
  if (!file) {
    error = {sf_error(nullptr), sf_strerror(nullptr)};
    return nullptr;
  }
  auto sound = std::make_shared<SoundData>();
  sound->rate = info.samplerate;
  const int channels = std::max(1, info.channels);
  std::vector<float> frames(static_cast<size_t>(info.frames) * channels);
  const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
  if (read < 0 || sf_error(file) != SF_ERR_NO_ERROR) {
    error = {sf_error(file), sf_strerror(file)};
    sf_close(file);
    return nullptr;
  }
  sf_close(file);
  const float gain = static_cast<float>(volumePercent) / 100.0f;
  sound->samples.resize(static_cast<size_t>(read));
  for (size_t i = 0; i < sound->samples.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += frames[i * channels + c];
    sound->samples[i] = std::clamp(sum / channels * gain, -1.0f, 1.0f);
  }
  return sound;
}

}  // namespace sonarik
