// A sound's course over time as a few keyframes; between them every value moves linearly.
#pragma once

#include <span>

namespace engine_sounds {

struct Keyframe {
  double seconds;
  double speed;  // engine: crankshaft rpm; horn: pitch factor (1 = the horn's own chord)
  double load;   // engine: 0 coasting .. 1 full throttle; horn: share of air noise
  double gain;   // loudness factor, 0 silent
};

// The keyframe at time t (clamped to the first and last keyframe). `keys` is not empty and
// sorted by time.
Keyframe keyframe_at(std::span<const Keyframe> keys, double t);

}  // namespace engine_sounds
