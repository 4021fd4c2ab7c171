#include "core/defaults.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/cv_catalogue.h"
#include "core/reset_groups.h"
#include "core/sequence_records.h"

namespace sonarik {
namespace {

// New project writes these groups as their reset buttons do.
constexpr ResetGroup kNewProjectResetGroups[] = {
    ResetGroup::Multiswitch1Functions, ResetGroup::Multiswitch2Functions,
    ResetGroup::EkmfaFunctions,        ResetGroup::OutputTypes,
    ResetGroup::LightSwitch,           ResetGroup::Servo1Sequence,
    ResetGroup::Servo2Sequence,
};

void reset_servo_sequence(Project& project) {
  apply_reset_group(project, ResetGroup::Servo1Sequence);
  apply_reset_group(project, ResetGroup::Servo2Sequence);
}

// Both sequence kinds start with 10 steps looping over all of them.
constexpr uint8_t kDefaultStepCount = 10;
constexpr uint8_t kDefaultLoopStart = 1;
constexpr uint8_t kDefaultLoopEnd = 10;
constexpr uint8_t kShortestDuration = 1;  // duration code 1 is 10 ms

// The four header bytes sit at the same offsets in both kinds of record.
static_assert(output_record::kSteps == function_record::kSteps &&
              output_record::kLoopStart == function_record::kLoopStart &&
              output_record::kLoopEnd == function_record::kLoopEnd &&
              output_record::kImmediateStop == function_record::kRunMode);

void write_default_header(uint8_t* record) {
  record[output_record::kSteps] = kDefaultStepCount;
  record[output_record::kLoopStart] = kDefaultLoopStart;
  record[output_record::kLoopEnd] = kDefaultLoopEnd;
  record[output_record::kImmediateStop] = 0;  // no immediate stop / run mode "once"
}

void check_sequence_number(int n) {
  if (n < 1 || n > kSequenceCount) throw std::out_of_range("sequence number out of range");
}

SoundSlot empty_slot(int16_t volume) {
  SoundSlot slot;
  slot.lengthText = "0,000 s";
  slot.volume = volume;
  return slot;
}

void name_default_slots(Project& project) {
  static constexpr std::array<const char*, 8> kBasicSounds = {
      "Anlassgeräusch Kaltstart", "Anlassgeräusch Warmstart", "Standgeräusch",
      "Abstellgeräusch",          "Rückfahrgeräusch",         "Bremsgeräusch",
      "Kurvenquitschgeräusch",    "Blinkergeräusch"};
  for (int i = 0; i < static_cast<int>(kBasicSounds.size()); ++i) {
    project.slot(1 + i).description = kBasicSounds[i];
  }

  // Driving sounds: three per gear (FG1..FG5) from slot 20, then the moves between gears.
  static constexpr std::array<const char*, 3> kGearSounds = {" verzögern", " normal",
                                                             " beschleunigen"};
  for (int gear = 1; gear <= 5; ++gear) {
    for (int i = 0; i < 3; ++i) {
      project.slot(20 + 3 * (gear - 1) + i).description =
          "FG" + std::to_string(gear) + kGearSounds[i];
    }
  }
  project.slot(35).description = "Anfahrgeräusch Stand -> FG1";
  project.slot(36).description = "Anhaltgeräusch Stand <- FG1";
  for (int gear = 1; gear <= 4; ++gear) {
    const std::string lower = "Schaltsound FG" + std::to_string(gear);
    const std::string higher = "FG" + std::to_string(gear + 1);
    project.slot(37 + 2 * (gear - 1)).description = lower + " -> " + higher;
    project.slot(38 + 2 * (gear - 1)).description = lower + " <- " + higher;
  }

  for (int n = 1; n <= 8; ++n)
    project.slot(89 + n).description = "Zufallssound " + std::to_string(n);

  // Extra sounds 1 and 2 are played as start, loop and stop; 3..20 are single sounds.
  static constexpr std::array<const char*, 3> kExtraParts = {" (Start)", " (Schleife)", " (Stop)"};
  for (int n = 1; n <= 2; ++n) {
    for (int i = 0; i < 3; ++i) {
      project.slot(100 + 3 * (n - 1) + i).description =
          "Zusatzsound " + std::to_string(n) + kExtraParts[i];
    }
  }
  for (int n = 3; n <= 20; ++n)
    project.slot(103 + n).description = "Zusatzsound " + std::to_string(n);
}

}  // namespace

void apply_startup_values(Project& project) {
  project.soundSlots.fill(empty_slot(0));
  for (int n = 1; n <= kSequenceCount; ++n) {
    reset_output_sequence(project, n);
    reset_function_sequence(project, n);
  }
  // Not among the start-up values proper, but empty texts would read as 0 ms positions; the
  // defaults keep the servo table usable until a project is loaded or created.
  reset_servo_sequence(project);
  project.notes.clear();
  project.outputRemarks.fill(std::string{});
  project.cv = CvSettings{};
  for (const CvEntry& entry : cv_catalogue()) project.cv.set(entry.cv, entry.startupValue);
  reset_throttle_curve(project.cv, 1);
  reset_throttle_curve(project.cv, 2);
}

void apply_new_project_values(Project& project) {
  // The whole slot is renewed, so an unused slot also loses the file time of its former file.
  project.soundSlots.fill(empty_slot(100));
  name_default_slots(project);

  for (const CvEntry& entry : cv_catalogue()) {
    if (!entry.newProjectValue) continue;
    if (entry.newProjectMask)
      project.cv.set_bits(entry.cv, entry.newProjectMask,
                          static_cast<unsigned>(*entry.newProjectValue));
    else
      project.cv.set(entry.cv, *entry.newProjectValue);
  }
  for (ResetGroup group : kNewProjectResetGroups) apply_reset_group(project, group);
  for (int channel = 0; channel < kProportionalChannelCount; ++channel)
    apply_reset_group(project, ResetGroup::ChannelTiming, channel);

  reset_servo_sequence(project);
  project.outputRemarks.fill(std::string{});
}

void reset_output_sequence(Project& project, int n) {
  check_sequence_number(n);
  uint8_t* record = project.output_sequence(n);
  std::fill_n(record, kOutputSequenceRecordSize, 0);
  write_default_header(record);
  std::fill_n(record + output_record::duration(1), kSequenceStepLimit, kShortestDuration);
}

void reset_function_sequence(Project& project, int n) {
  check_sequence_number(n);
  uint8_t* record = project.function_sequence(n);
  std::fill_n(record, kFunctionSequenceRecordSize, 0);
  write_default_header(record);
  // Every step: no function, switch off, shortest duration.
  for (int s = 1; s <= kSequenceStepLimit; ++s)
    record[function_record::duration(s)] = kShortestDuration;
}

}  // namespace sonarik
