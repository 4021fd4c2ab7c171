#include "sdcard/sound_levels.h"

#include <algorithm>
#include <cmath>

#include "core/paths.h"
#include "core/sound_slot_editing.h"
#include "sdcard/sound_measure_cache.h"

namespace sonarik {
namespace {

struct SlotRange {
  int first, last;
  bool holds(int slot) const { return slot >= first && slot <= last; }
};

// The driving sounds loop while the engine runs; 101 and 104 are the loop parts of the two
// three-part additional sounds.
constexpr SlotRange kLoopingSlots[] = {{3, 3},   {5, 5},   {11, 11},   {13, 13},
                                       {20, 34}, {50, 64}, {101, 101}, {104, 104}};
// Additional sounds 3 to 30 loop in play modes 2 and 3.
constexpr SlotRange kModeLoopSlots = {106, 133};
constexpr int kFirstLoopingMode = 2;

struct Group {
  int number;
  SlotRange slots;
};
// The first driving sound: start, idle, stop, the stages, pulling away, gear changes and their
// reverse variants; the second driving sound; additional, random and player sounds.
constexpr Group kGroups[] = {{1, {1, 4}},     {1, {20, 44}}, {1, {50, 74}},  {2, {10, 15}},
                             {3, {100, 133}}, {4, {90, 97}}, {5, {134, 163}}};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

SlotMeasurements measure_slots(const Project& project, SoundMeasureCache& cache) {
  SlotMeasurements sounds(kSlotCount + 1);
  for (int n = 1; n <= kSlotCount; ++n)
    if (project.slot(n).in_use())
      sounds[static_cast<size_t>(n)] = cache.measure(native_path(project.slot(n).fileName));
  return sounds;
}

bool slot_loops(const Project& project, int slot) {
  if (kModeLoopSlots.holds(slot)) return project.slot(slot).mode >= kFirstLoopingMode;
  return std::any_of(std::begin(kLoopingSlots), std::end(kLoopingSlots),
                     [slot](const SlotRange& r) { return r.holds(slot); });
}

bool seam_clicks(const SoundMeasurement& measurement) {
  return measurement.seam.ratio() > kSeamClickRatio;
}

int loudness_group(int slot) {
  for (const Group& g : kGroups)
    if (g.slots.holds(slot)) return g.number;
  return 0;
}

bool SlotLoudness::stands_out() const {
  return std::abs(difference()) > kLoudnessToleranceLu;
}

std::optional<SlotLoudness> slot_loudness(const Project& project, const SlotMeasurements& sounds,
                                          int slot) {
  const int group = loudness_group(slot);
  const auto& own = sounds.at(static_cast<size_t>(slot));
  if (group == 0 || !own) return std::nullopt;
  const auto loudness = own->loudness_at(project.slot(slot).volume);
  if (!loudness) return std::nullopt;
  std::vector<double> others;
  for (int n = 1; n <= kSlotCount; ++n) {
    const auto& other = sounds[static_cast<size_t>(n)];
    if (n == slot || !other || loudness_group(n) != group) continue;
    if (const auto l = other->loudness_at(project.slot(n).volume)) others.push_back(*l);
  }
  if (others.empty()) return std::nullopt;
  return SlotLoudness{*loudness, median(std::move(others))};
}

std::optional<int> suggested_volume(const Project& project, const SlotMeasurements& sounds,
                                    int slot) {
  const auto level = slot_loudness(project, sounds, slot);
  if (!level || !level->stands_out()) return std::nullopt;
  const int volume = project.slot(slot).volume;
  const double exact = volume * std::pow(10.0, -level->difference() / 20);
  int suggested =
      std::clamp(static_cast<int>(std::lround(exact)), kMinSoundVolume, kMaxSoundVolume);
  // Louder, but never into clipping the present volume does not already cause.
  if (suggested > volume)
    suggested = std::min(suggested,
                         std::max(volume, sounds[static_cast<size_t>(slot)]->clip_free_volume()));
  if (suggested == volume) return std::nullopt;
  return suggested;
}

}  // namespace sonarik
