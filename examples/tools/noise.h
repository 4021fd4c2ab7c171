// Deterministic noise, so every build writes the same sound files whatever the standard library.
#pragma once

#include <cstdint>

namespace engine_sounds {

class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // White noise in [-1, 1).
  double white() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) * 0x1.0p-52 - 1.0;
  }

 private:
  uint64_t state_;
};

// One-pole low-pass: turns white noise into a rumble or a slow wander.
class LowPass {
 public:
  explicit LowPass(double coefficient) : coefficient_(coefficient) {}
  double operator()(double x) { return value_ += coefficient_ * (x - value_); }

 private:
  double coefficient_;
  double value_ = 0;
};

}  // namespace engine_sounds
