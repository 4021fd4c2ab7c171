#include "engine_voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "noise.h"

namespace engine_sounds {
namespace {

constexpr int kHarmonics = 48;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Six cylinders, four strokes: three firings per crankshaft turn.
constexpr double kFiringsPerTurn = 3;

// Fixed phases per harmonic give the waveform its character; every sound of the truck shares
// them, so they all sound like one engine.
std::array<double, kHarmonics + 1> harmonic_phases() {
  Noise noise(1);
  std::array<double, kHarmonics + 1> phases{};
  for (double& phase : phases) phase = std::numbers::pi * noise.white();
  return phases;
}

// Harmonics fade out towards the top of the band instead of switching off, so a rising speed
// never clicks as a harmonic leaves the band.
double band_weight(double frequency, int sampleRate) {
  const double top = 0.45 * sampleRate;
  const double fade = 0.05 * sampleRate;
  return std::clamp((top - frequency) / fade, 0.0, 1.0);
}

}  // namespace

std::vector<float> engine_voice(std::span<const Keyframe> keys, int sampleRate,
                                uint64_t noiseSeed) {
  static const auto phases = harmonic_phases();
  Noise noise(noiseSeed);
  LowPass rumble(6600.0 / sampleRate);
  LowPass wander(20.0 / sampleRate);
  double firingPhase = 0;
  double previousIn = 0;
  double previousOut = 0;

  const auto count = static_cast<size_t>(keys.back().seconds * sampleRate);
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const Keyframe k = keyframe_at(keys, static_cast<double>(i) / sampleRate);
    const double firing = k.speed / 60 * kFiringsPerTurn * (1 + 0.6 * wander(noise.white()));
    firingPhase += kTwoPi * firing / sampleRate;

    // Harder load brings out the upper harmonics: the engine sounds rougher under throttle.
    const double brightness = 4 + 14 * k.load;
    double body = 0;
    double power = 0;
    for (int h = 1; h <= kHarmonics; ++h) {
      const double a =
          std::pow(h, -0.8) * std::exp(-h / brightness) * band_weight(h * firing, sampleRate);
      if (a == 0) break;
      body += a * std::sin(h * firingPhase + phases[h]);
      power += a * a / 2;
    }
    if (power > 0) body /= std::sqrt(power);

    const double crankPhase = firingPhase / kFiringsPerTurn;
    const double unevenness = 1 + 0.25 * std::sin(crankPhase) + 0.1 * std::sin(2 * crankPhase + 1);
    const double combustion = 0.5 + 0.5 * std::sin(firingPhase);
    const double hiss = rumble(noise.white()) * (0.3 + 0.6 * k.load) * combustion;
    const double x = std::tanh(k.gain * (0.3 * body * unevenness + hiss));

    // A running-down engine ends in a slow wave; keep the signal free of a standing offset.
    const double out = x - previousIn + 0.995 * previousOut;
    previousIn = x;
    previousOut = out;
    samples[i] = static_cast<float>(out);
  }
  return samples;
}

}  // namespace engine_sounds
