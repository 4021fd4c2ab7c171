#include "image/driving_sound_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"

namespace sonarik {
namespace {

constexpr int kStages = 5;
constexpr int kStandstill = 3;
constexpr std::array<int, kStages> kFirstPositionState = {35, 37, 39, 41, 43};
constexpr std::array<int, kStages> kRunningState = {21, 24, 27, 30, 33};
constexpr int kStateBytes = 1536;
constexpr int kSpeedBytes = 1792;
// Playback speed 100 % is 136 in the module's speed byte; the byte is inversely proportional.
constexpr double kSpeedScale = 13600;
constexpr int kFullSpeedByte = 136;

// One direction of travel: stage s (0-based) begins at boundary[s], speeds in percent.
struct Direction {
  std::array<int, kStages> boundary{};
  std::array<double, kStages> startSpeed{};
  std::array<double, kStages> endSpeed{};
};

// Restores `loading` also when the table stops at a failed conversion.
class LoadingScope {
 public:
  explicit LoadingScope(Project& project) : project_(project), before_(project.loading) {
    project_.loading = true;
  }
  ~LoadingScope() { project_.loading = before_; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  Project& project_;
  bool before_;
};

double number(const CvSettings& s, int cv) {
  const double v = s.value(cv);
  if (s.kept_text(cv)) throw ConversionFailed{kTypeMismatchError, cv};
  if (!std::isfinite(v))
    throw ConversionFailed{std::isnan(v) ? kTypeMismatchError : kOverflowError, cv};
  return v;
}

int whole(const CvSettings& s, int cv) {
  return static_cast<int>(whole_number(number(s, cv), cv, Reading::Strict));
}

int stage_count(const CvSettings& s, int cv) {
  return std::clamp(whole(s, cv) + 1, 1, kStages);
}

void report_missing_sounds(Project& project, Session& session, int stages) {
  for (int i : stages_without_sound(project)) {
    const std::string n = std::to_string(i);
    session.host.notice(MessageIcon::Critical, session.text(250),
                        session.text(251) + std::to_string(stages) + session.text(252) + "\n\n" +
                            session.text(253) + n + session.text(254) + "\n\n" + session.text(255) +
                            "\n\n" + session.text(256) + n + session.text(257));
  }
}

// Stages the model does not use get their boundary beyond the travel; the fields show 255 (or 0)
// so the editor draws them at the end.
Direction read_direction(CvSettings& s, int firstBoundaryCv, int firstSpeedCv, int usedStages,
                         int unusedField, int unusedBoundary) {
  Direction d;
  for (int stage = 2; stage <= kStages; ++stage) {
    const int cv = firstBoundaryCv + stage - 2;
    d.boundary[stage - 1] = whole(s, cv);
    if (stage > usedStages) {
      s.set(cv, unusedField);
      d.boundary[stage - 1] = unusedBoundary;
    }
  }
  for (int stage = 0; stage < kStages; ++stage) {
    d.startSpeed[stage] = number(s, firstSpeedCv + 2 * stage);
    d.endSpeed[stage] = number(s, firstSpeedCv + 2 * stage + 1);
  }
  return d;
}

class TablePass {
 public:
  TablePass(CvStore& store, const Direction& d) : store_(store), d_(d) {}

  void state(int p, int code) { store_[kStateBytes + p] = static_cast<uint8_t>(code); }
  void full_speed(int p) { store_[kSpeedBytes + p] = kFullSpeedByte; }
  // A speed the byte cannot show (below about 53 %) leaves the byte as it was.
  void speed(int p) {
    if (z_ == 0) return;
    const long long v = round_half_even(kSpeedScale / z_);
    if (v >= 0 && v <= 255) store_[kSpeedBytes + p] = static_cast<uint8_t>(v);
  }
  // The first position of a stage: its sound's start, then `steps` increments to its end speed.
  void begin_stage(int p, int stage, int steps) {
    state(p, kFirstPositionState[stage]);
    full_speed(p);
    z_ = d_.startSpeed[stage];
    if (steps < 0 || steps > 255) steps = 1;
    if (steps != 0)
      e_ = static_cast<double>(round_half_even(d_.endSpeed[stage] - d_.startSpeed[stage])) / steps;
  }
  void run(int p, int stage, bool pastHysteresis) {
    state(p, kRunningState[stage]);
    speed(p);
    if (pastHysteresis) z_ += e_;
  }

 private:
  CvStore& store_;
  const Direction& d_;
  double z_ = 0;
  double e_ = 0;
};

void forward_pass(CvStore& store, const Direction& d, int k, int deadBand, int h) {
  TablePass pass(store, d);
  const auto& b = d.boundary;  // b[1]..b[4] = B2..B5
  const int f = k + deadBand;
  for (int p = k; p <= 255; ++p) {
    if (p < f) {
      pass.state(p, kStandstill);
      pass.full_speed(p);
    }
    if (p == f) pass.begin_stage(p, 0, b[1] - k - deadBand - h - 1);
    for (int s = 1; s <= 3; ++s)
      if (p == b[s]) pass.begin_stage(p, s, b[s + 1] - b[s] - h - 1);
    if (p == b[4]) pass.begin_stage(p, 4, 255 - b[4] - h);
    if (f < p && p < b[1]) pass.run(p, 0, p > f + h);
    for (int s = 1; s <= 3; ++s)
      if (b[s] < p && p < b[s + 1]) pass.run(p, s, p > b[s] + h);
    if (p > b[4]) pass.run(p, 4, p > b[4] + h);
  }
}

void reverse_pass(CvStore& store, const Direction& d, int k, int deadBand, int h) {
  TablePass pass(store, d);
  const auto& r = d.boundary;  // r[1]..r[4] = R2..R5
  const int g = k - deadBand;
  for (int p = k; p >= 0; --p) {
    if (p > g) {
      pass.state(p, kStandstill);
      pass.full_speed(p);
    }
    if (p == g) pass.begin_stage(p, 0, g - r[1] - h - 1);
    for (int s = 1; s <= 3; ++s)
      if (p == r[s]) pass.begin_stage(p, s, r[s] - r[s + 1] - h - 1);
    if (p == r[4]) pass.begin_stage(p, 4, r[4] - h - 1);
    if (g > p && p > r[1]) pass.run(p, 0, p < g - h);
    for (int s = 1; s <= 3; ++s)
      if (r[s] > p && p > r[s + 1]) pass.run(p, s, p < r[s] - h);
    if (p < r[4]) pass.run(p, 4, p < r[4] - h);
  }
}

}  // namespace

int used_stage_count(const CvSettings& settings) {
  return std::max(stage_count(settings, 14), stage_count(settings, 15));
}

int driving_stage_slot(int stage) {
  return 3 * stage + 18;
}

std::vector<int> stages_without_sound(const Project& project) {
  std::vector<int> stages;
  for (int i = 1; i <= used_stage_count(project.cv); ++i)
    if (!project.slot(driving_stage_slot(i)).in_use()) stages.push_back(i);
  return stages;
}

void fahrsoundtabelle(Project& project, Session& session, CvStore& store) {
  LoadingScope loading(project);
  CvSettings& s = project.cv;
  ImageBytes out(store, s);

  session.ops.progressState = 200;
  const int k = whole(s, 44);
  const int deadBand = whole(s, 10);
  const int h = whole(s, 11);
  out.put(44, k);
  out.put(45, std::max(0, k - deadBand));
  out.put(46, std::min(255, k + deadBand));

  session.ops.progressState = 201;
  const int forwardStages = stage_count(s, 14);
  const int reverseStages = stage_count(s, 15);
  report_missing_sounds(project, session, used_stage_count(s));

  const Direction forward = read_direction(s, 16, 24, forwardStages, 255, 256);
  const Direction reverse = read_direction(s, 20, 34, reverseStages, 0, -1);
  // The boundaries go into the image after unused stages were reset, so an image never depends
  // on whether the project was exported before.
  for (int cv = 16; cv <= 23; ++cv) out.put(cv, whole(s, cv));

  session.ops.progressState = 202;
  forward_pass(store, forward, k, deadBand, h);
  session.ops.progressState = 203;
  reverse_pass(store, reverse, k, deadBand, h);
}

}  // namespace sonarik
