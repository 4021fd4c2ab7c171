// An engine-like sound: the harmonics of a six-cylinder diesel's firing frequency, with the
// unevenness of single cylinders, combustion noise and a little wander in the speed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "keyframes.h"

namespace engine_sounds {

// Mono samples in [-1, 1] from the first to the last keyframe. Sounds with different noise seeds
// do not repeat each other's roughness.
std::vector<float> engine_voice(std::span<const Keyframe> keys, int sampleRate, uint64_t noiseSeed);

}  // namespace engine_sounds
