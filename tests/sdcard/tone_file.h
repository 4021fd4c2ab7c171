// Sound files of every kind libsndfile writes, holding a sine tone, and the tone's frequency
// measured back from a file: a conversion that keeps the format but gets the rate wrong moves it.
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace sonarik::testing {

struct ToneFile {
  int format;  // libsndfile's major | subtype
  int rate;
  int channels;
};

inline constexpr double kToneHz = 1000;

// `seconds` of a sine of `amplitude` (1 is full scale) in every channel; false when it failed.
inline bool write_tone(const std::string& path, const ToneFile& f, double seconds,
                       double amplitude = 0.5) {
  SF_INFO info{};
  info.samplerate = f.rate;
  info.channels = f.channels;
  info.format = f.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const auto frames = static_cast<size_t>(seconds * f.rate);
  std::vector<float> samples(frames * static_cast<size_t>(f.channels));
  for (size_t i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * std::numbers::pi * kToneHz * i / f.rate);
    for (int c = 0; c < f.channels; ++c)
      samples[i * static_cast<size_t>(f.channels) + c] = static_cast<float>(v);
  }
  // In blocks: the Vorbis encoder takes each write on its stack, which a long one overflows.
  constexpr size_t kBlock = 4096;
  bool written = true;
  for (size_t at = 0; at < frames && written; at += kBlock) {
    const auto n = static_cast<sf_count_t>(std::min(kBlock, frames - at));
    written = sf_writef_float(file, samples.data() + at * static_cast<size_t>(f.channels), n) == n;
  }
  return sf_close(file) == 0 && written;
}

// The first channel of a file as floats, and its rate.
struct ToneSamples {
  std::vector<float> samples;
  int rate = 0;
};
inline ToneSamples read_first_channel(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, all.data(), info.frames);
  sf_close(file);
  ToneSamples out{{}, info.samplerate};
  for (size_t i = 0; i < all.size(); i += static_cast<size_t>(info.channels))
    out.samples.push_back(all[i]);
  return out;
}

// The frequency (in steps of 10 Hz from 500 to 2000 Hz) with the most power in the samples.
inline double strongest_frequency(const ToneSamples& tone) {
  double best = 0, bestPower = -1;
  for (double hz = 500; hz <= 2000; hz += 10) {
    // Goertzel's recurrence: the power at one frequency without a sine per sample.
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / tone.rate);
    double s1 = 0, s2 = 0;
    for (float x : tone.samples) {
      const double s0 = x + coefficient * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = hz;
    }
  }
  return best;
}

}  // namespace sonarik::testing
