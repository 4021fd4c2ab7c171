// How the sounds of a project sit together: which slots loop (so their seam matters), which
// slots are heard against each other (so their loudness should match), and the volume that
// brings a sound to its group's level.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/project.h"
#include "sdcard/sound_measure.h"

namespace sonarik {

class SoundMeasureCache;

// The measurements of a project's sounds, by slot (index 0 unused); null for an empty slot or a
// file the module cannot play.
using SlotMeasurements = std::vector<std::shared_ptr<const SoundMeasurement>>;
SlotMeasurements measure_slots(const Project& project, SoundMeasureCache& cache);

// Whether the module plays the slot's sound as a loop: idle, reverse and the driving stages, the
// second driving sound's idle and moving sounds, the loop parts of the two three-part additional
// sounds, and the additional sounds whose play mode loops.
bool slot_loops(const Project& project, int slot);
// A loop whose seam a listener hears as a click.
bool seam_clicks(const SoundMeasurement& measurement);

// Slots heard against each other: the first driving sound, the second, the additional sounds,
// the random sounds, the player's sounds. 0 for a slot heard on its own.
int loudness_group(int slot);

// A sound further than this from the other sounds of its group stands out (about the step from
// a sound to one twice as loud is 10 LU).
inline constexpr double kLoudnessToleranceLu = 6;

struct SlotLoudness {
  double loudness = 0;  // LUFS at the slot's volume
  double group = 0;     // the median of the other sounds of its group, at their volumes
  double difference() const { return loudness - group; }
  bool stands_out() const;
};
// Nothing when the slot's sound has no loudness, belongs to no group, or is alone in it.
std::optional<SlotLoudness> slot_loudness(const Project& project, const SlotMeasurements& sounds,
                                          int slot);

// The volume (10..300) that brings a sound standing out to its group's level, never one that
// clamps more than the present volume does; nothing when the sound does not stand out.
std::optional<int> suggested_volume(const Project& project, const SlotMeasurements& sounds,
                                    int slot);

}  // namespace sonarik
