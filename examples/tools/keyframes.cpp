#include "keyframes.h"

#include <algorithm>

namespace engine_sounds {

Keyframe keyframe_at(std::span<const Keyframe> keys, double t) {
  if (t <= keys.front().seconds) return keys.front();
  if (t >= keys.back().seconds) return keys.back();
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](double time, const Keyframe& k) { return time < k.seconds; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const double f = (t - a.seconds) / (b.seconds - a.seconds);
  auto mix = [f](double x, double y) { return x + (y - x) * f; };
  return {t, mix(a.speed, b.speed), mix(a.load, b.load), mix(a.gain, b.gain)};
}

}  // namespace engine_sounds
