#include "horn_voice.h"

#include <array>
#include <cmath>
#include <numbers>

#include "noise.h"

namespace engine_sounds {
namespace {

constexpr int kHarmonics = 16;
constexpr double kTwoPi = 2 * std::numbers::pi;
// F sharp and A sharp: the major third of a common truck horn.
constexpr std::array<double, 2> kTones = {370.0, 466.0};

// A tone whose harmonics fall off as 1/h sounds like a reed or a trumpet.
double brassy(double phase, double frequency, int sampleRate) {
  double sum = 0;
  for (int h = 1; h <= kHarmonics && h * frequency < 0.45 * sampleRate; ++h)
    sum += std::sin(h * phase) / h;
  return sum;
}

}  // namespace

std::vector<float> horn_voice(std::span<const Keyframe> keys, int sampleRate) {
  Noise noise(7);
  LowPass air(4400.0 / sampleRate);
  std::array<double, kTones.size()> phases{};

  const auto count = static_cast<size_t>(keys.back().seconds * sampleRate);
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const Keyframe k = keyframe_at(keys, static_cast<double>(i) / sampleRate);
    double chord = 0;
    for (size_t t = 0; t < kTones.size(); ++t) {
      const double frequency = kTones[t] * k.speed;
      phases[t] = std::fmod(phases[t] + kTwoPi * frequency / sampleRate, kTwoPi);
      chord += brassy(phases[t], frequency, sampleRate);
    }
    const double x = 0.2 * chord + k.load * air(noise.white());
    samples[i] = static_cast<float>(std::tanh(1.2 * k.gain * x));
  }
  return samples;
}

}  // namespace engine_sounds
