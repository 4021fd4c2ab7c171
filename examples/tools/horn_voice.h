// A two-tone air horn: two brassy tones a major third apart, with a little air noise.
#pragma once

#include <span>
#include <vector>

#include "keyframes.h"

namespace engine_sounds {

// Mono samples in [-1, 1] from the first to the last keyframe.
std::vector<float> horn_voice(std::span<const Keyframe> keys, int sampleRate);

}  // namespace engine_sounds
