#include "loop_seam.h"

#include <cmath>
#include <numbers>

namespace engine_sounds {

void make_loopable(std::vector<float>& samples, std::size_t fadeSamples) {
  if (samples.size() <= fadeSamples) return;
  const size_t length = samples.size() - fadeSamples;
  for (size_t i = 0; i < fadeSamples; ++i) {
    // Equal-power weights keep the loudness steady through the fade.
    const double angle = std::numbers::pi / 2 * static_cast<double>(i) / fadeSamples;
    samples[i] =
        static_cast<float>(samples[i] * std::sin(angle) + samples[length + i] * std::cos(angle));
  }
  samples.resize(length);
}

}  // namespace engine_sounds
