// What dragging a handle in the driving-sound, throttle-curve and channel-threshold pictures may
// do to the settings behind it. The pictures only turn pointer positions and keys into the
// values these functions accept; every accepted value goes through the edit path.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace sonarik {

class CvSettings;

// Driving-sound settings the picture shows.
inline constexpr int kDeadBandCv = 10;       // neutral dead band (stick units)
inline constexpr int kBoundaryGapCv = 11;    // least distance between neighbouring boundaries
inline constexpr int kForwardStagesCv = 14;  // forward stages - 1
inline constexpr int kReverseStagesCv = 15;  // reverse stages - 1
inline constexpr int kFirstForwardBoundaryCv = 16;
inline constexpr int kFirstReverseBoundaryCv = 20;
inline constexpr int kFirstForwardSpeedCv = 24;
inline constexpr int kFirstReverseSpeedCv = 34;
inline constexpr int kNeutralCv = 44;
inline constexpr int kStageBoundaries = 4;  // per direction: five stages at most
inline constexpr int kStickTop = 255;
inline constexpr int kLowestSpeed = 60;
inline constexpr int kHighestSpeed = 300;

bool is_forward_boundary(int cv);
bool is_reverse_boundary(int cv);
bool is_speed_point(int cv);     // 24..43: start and end speed of each stage
bool is_throttle_point(int cv);  // 750..789: the points of both throttle curves

// The stick positions a boundary may take lie strictly between `low` and `high`.
struct OpenRange {
  int low = 0;
  int high = 0;
  bool contains(int v) const { return v > low && v < high; }
};
OpenRange boundary_limits(const CvSettings& cv, int boundaryCv);

// The values a diagram point (stage boundary, speed point, throttle curve point) may take as
// the project stands, both ends included; low > high when its neighbours leave it no room.
// Nothing for a setting that is no diagram point. The drags and the edit path both ask here.
struct ClosedRange {
  int low = 0;
  int high = 0;
  bool contains(int v) const { return v >= low && v <= high; }
};
std::optional<ClosedRange> diagram_point_limits(const CvSettings& cv, int pointCv);

// The value handle `cv` takes when dragged to stick position x / speed y, or nothing when the
// position lies outside its limits (the handle stays where it is).
std::optional<int> drag_driving_sound(const CvSettings& cv, int handleCv, int x, int y);
// The value after moving handle `cv` by `steps` with the keyboard, or nothing at a limit.
std::optional<int> step_driving_sound(const CvSettings& cv, int handleCv, int steps);

// The handles that exist for the stage counts as they stand, in the order Tab visits them:
// reverse boundaries, forward boundaries, then the speed points of reverse and forward stages.
std::vector<int> driving_sound_handles(const CvSettings& cv);

// Stick position 0..255 as percent of travel (-100..100), as the user reads it.
int travel_percent(int position);

// Stage k (1..5) of a direction: its stick range (left/inner to right/outer boundary).
struct StageSpan {
  int from = 0;
  int to = 0;
};
StageSpan forward_stage(const CvSettings& cv, int stage);
StageSpan reverse_stage(const CvSettings& cv, int stage);
int forward_stage_count(const CvSettings& cv);
int reverse_stage_count(const CvSettings& cv);

// Channel thresholds T1..T4 (which = 0..3) of proportional channel c: T1 > T2 above neutral,
// T4 > T3 below it, all 5..100. The value threshold `which` takes for b, or nothing.
std::optional<int> drag_threshold(const CvSettings& cv, int channel, int which, int b);
// The values threshold setting `thresholdCv` may take beside its partner as the project stands;
// nothing for a setting that is no channel threshold. The threshold fields keep the same order.
std::optional<ClosedRange> threshold_limits(const CvSettings& cv, int thresholdCv);

// Throttle curves: curve 0 or 1, point 0..9 (output at 10 (point + 1) % of travel).
inline constexpr int kThrottlePoints = 10;
int throttle_curve_cv(int curve, bool forward, int point);
// The keys a curve field takes while typing: digits and backspace.
bool throttle_key_passes(char key);
// A curve field's text as it is rewritten on key release: its number, at most 100.
int throttle_field_value(std::string_view text);

}  // namespace sonarik
