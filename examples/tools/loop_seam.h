// The module repeats loop sounds end to start; a crossfade of the tail into the head hides the
// seam.
#pragma once

#include <cstddef>
#include <vector>

namespace engine_sounds {

// Shortens `samples` by `fadeSamples`: the first `fadeSamples` become a crossfade from the
// samples just after the new end into the original start, so the last sample runs on into the
// first. A sound no longer than the fade stays as it is.
void make_loopable(std::vector<float>& samples, std::size_t fadeSamples);

}  // namespace engine_sounds
