#include "image/diagram_rules.h"

#include <algorithm>
#include <cmath>

#include "core/cv_blocks.h"
#include "core/cv_settings.h"

namespace sonarik {
namespace {

constexpr int kLowestThreshold = 5;
constexpr int kHighestThreshold = 100;
constexpr int kHighestThrottle = 100;

}  // namespace

bool is_forward_boundary(int cv) {
  return cv >= kFirstForwardBoundaryCv && cv < kFirstForwardBoundaryCv + kStageBoundaries;
}
bool is_reverse_boundary(int cv) {
  return cv >= kFirstReverseBoundaryCv && cv < kFirstReverseBoundaryCv + kStageBoundaries;
}
bool is_speed_point(int cv) {
  return cv >= kFirstForwardSpeedCv && cv < kFirstReverseSpeedCv + 10;
}

bool is_throttle_point(int cv) {
  return cv >= throttle_curve_cv(0, true, 0) &&
         cv <= throttle_curve_cv(1, false, kThrottlePoints - 1);
}

OpenRange boundary_limits(const CvSettings& cv, int boundaryCv) {
  const int gap = cv.integer(kBoundaryGapCv);
  const int deadBand = cv.integer(kDeadBandCv);
  const int neutral = cv.integer(kNeutralCv);
  if (is_forward_boundary(boundaryCv)) {
    const int j = boundaryCv - kFirstForwardBoundaryCv;
    const int low = j == 0 ? neutral + deadBand + gap + 1 : cv.integer(boundaryCv - 1) + gap + 1;
    const int high = j == kStageBoundaries - 1 ? 254 - gap : cv.integer(boundaryCv + 1) - gap - 1;
    return {low, high};
  }
  const int j = boundaryCv - kFirstReverseBoundaryCv;
  const int low = j == kStageBoundaries - 1 ? gap + 1 : cv.integer(boundaryCv + 1) + gap + 1;
  const int high = j == 0 ? neutral - deadBand - gap - 1 : cv.integer(boundaryCv - 1) - gap - 1;
  return {low, high};
}

std::optional<ClosedRange> diagram_point_limits(const CvSettings& cv, int pointCv) {
  if (is_forward_boundary(pointCv) || is_reverse_boundary(pointCv)) {
    const OpenRange open = boundary_limits(cv, pointCv);
    return ClosedRange{open.low + 1, open.high - 1};
  }
  if (is_speed_point(pointCv)) return ClosedRange{kLowestSpeed, kHighestSpeed};
  if (is_throttle_point(pointCv)) return ClosedRange{0, kHighestThrottle};
  return std::nullopt;
}

std::optional<int> drag_driving_sound(const CvSettings& cv, int handleCv, int x, int y) {
  if (is_throttle_point(handleCv)) return std::nullopt;
  const std::optional<ClosedRange> limits = diagram_point_limits(cv, handleCv);
  const int value = is_speed_point(handleCv) ? y : x;
  if (limits && limits->contains(value)) return value;
  return std::nullopt;
}

std::optional<int> step_driving_sound(const CvSettings& cv, int handleCv, int steps) {
  const int now = cv.integer(handleCv);
  return drag_driving_sound(cv, handleCv, now + steps, now + steps);
}

int forward_stage_count(const CvSettings& cv) {
  return std::clamp(cv.integer(kForwardStagesCv), 0, kStageBoundaries) + 1;
}
int reverse_stage_count(const CvSettings& cv) {
  return std::clamp(cv.integer(kReverseStagesCv), 0, kStageBoundaries) + 1;
}

StageSpan forward_stage(const CvSettings& cv, int stage) {
  const int from =
      stage == 1 ? cv.integer(kNeutralCv) : cv.integer(kFirstForwardBoundaryCv + stage - 2);
  const int to = stage == 5 ? kStickTop : cv.integer(kFirstForwardBoundaryCv + stage - 1);
  return {from, to};
}

StageSpan reverse_stage(const CvSettings& cv, int stage) {
  const int from =
      stage == 1 ? cv.integer(kNeutralCv) : cv.integer(kFirstReverseBoundaryCv + stage - 2);
  const int to = stage == 5 ? 0 : cv.integer(kFirstReverseBoundaryCv + stage - 1);
  return {from, to};
}

std::vector<int> driving_sound_handles(const CvSettings& cv) {
  std::vector<int> handles;
  const int forward = forward_stage_count(cv), reverse = reverse_stage_count(cv);
  for (int j = 0; j < reverse - 1; ++j) handles.push_back(kFirstReverseBoundaryCv + j);
  for (int j = 0; j < forward - 1; ++j) handles.push_back(kFirstForwardBoundaryCv + j);
  for (int k = 0; k < reverse; ++k)
    for (int end = 0; end < 2; ++end) handles.push_back(kFirstReverseSpeedCv + 2 * k + end);
  for (int k = 0; k < forward; ++k)
    for (int end = 0; end < 2; ++end) handles.push_back(kFirstForwardSpeedCv + 2 * k + end);
  return handles;
}

int travel_percent(int position) {
  return static_cast<int>(std::lround(position * 200.0 / 255.0 - 100.0));
}

std::optional<ClosedRange> threshold_limits(const CvSettings& cv, int thresholdCv) {
  for (int channel = kFirstPropChannel; channel <= kLastPropChannel; ++channel) {
    const int first = channel_threshold_cv(channel);
    if (thresholdCv < first || thresholdCv >= first + kThresholdsPerChannel) continue;
    const int t1 = cv.integer(first), t2 = cv.integer(first + 1);
    const int t3 = cv.integer(first + 2), t4 = cv.integer(first + 3);
    switch (thresholdCv - first) {
      case 0:
        return ClosedRange{t2 + 1, kHighestThreshold};
      case 1:
        return ClosedRange{kLowestThreshold, t1 - 1};
      case 2:
        return ClosedRange{kLowestThreshold, t4 - 1};
      default:
        return ClosedRange{t3 + 1, kHighestThreshold};
    }
  }
  return std::nullopt;
}

std::optional<int> drag_threshold(const CvSettings& cv, int channel, int which, int b) {
  if (which < 0 || which >= kThresholdsPerChannel) return std::nullopt;
  const std::optional<ClosedRange> limits =
      threshold_limits(cv, channel_threshold_cv(channel) + which);
  if (limits && limits->contains(b)) return b;
  return std::nullopt;
}

int throttle_curve_cv(int curve, bool forward, int point) {
  return 750 + 20 * curve + (forward ? 0 : kThrottlePoints) + point;
}

bool throttle_key_passes(char key) {
  return key == 8 || (key >= '0' && key <= '9');
}

int throttle_field_value(std::string_view text) {
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 1000L);
  }
  return static_cast<int>(std::min<long>(value, kHighestThrottle));
}

}  // namespace sonarik
