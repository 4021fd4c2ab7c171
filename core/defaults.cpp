#include "core/defaults.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/cv_fill.h"
#include "core/reset_groups.h"
#include "core/sequence_records.h"

namespace sonarik {
namespace {

// Settings that share their byte with other editors: only the bits in `mask` change, to `bits`.
struct CvBitChange {
  int cv;
  unsigned mask;
  unsigned bits;
};

constexpr CvPattern kMultiswitchTimings = {142.5, 187.5, 123.75, 142.5, 37.5, 101.25, 2, 8};

// The start-up values that are not 0; every other setting starts at 0. The settings new project
// writes get their real first values from it; these are the ones it leaves alone.
constexpr CvFill kStartupFills[] = {
    {6, 7, 1, {192}},
    {9, 9, 1, {128}},
    {470, 470, 1, {2}},
    {471, 471, 1, {192}},
    {478, 478, 1, {192}},
    {47, 47, 1, {20}},
    {94, 94, 1, {5}},
    {96, 96, 1, {1.5}},
    {97, 98, 1, {5, 150}},
    {124, 124, 1, {1}},
    {203, 203, 1, {20}},
    {215, 215, 1, {30}},
    {219, 219, 1, {10}},
    {265, 265, 1, {100}},
    // Servo sliders: positions mid-travel (range 1000..2000), speeds mid-range (1..20).
    {300, 318, 2, {1500}},
    {330, 340, 2, {1500}},
    {660, 678, 2, {1500}},
    {1090, 1100, 2, {1500}},
    {320, 321, 1, {10}},
    {342, 343, 1, {10}},
    {680, 681, 1, {10}},
    {1102, 1103, 1, {10}},
    {401, 402, 1, {10}},
    // The expansion module's speed (10..100) and monitoring threshold (5..100) start where the
    // loader would put a 0, so a new project saved and opened again keeps every value.
    {690, 690, 1, {100}},
    {692, 692, 1, {10}},
    {695, 697, 1, {100, 10, 90}},
    {1106, 1108, 1, {100, 100, 40}},
    {1110, 1110, 1, {40}},
    {1111, 1111, 1, {1}},
};

constexpr CvBitChange kNewProjectBitChanges[] = {
    {4, 0b1100'1100, 0b1000'0000}, {5, 0b0011'0111, 0b0000'0100},   {8, 0b0000'1000, 0},
    {148, 0b0000'0011, 0},         {472, 0b1000'0000, 0b1000'0000}, {476, 0b0000'0001, 0b0000'0001},
};

constexpr CvFill kNewProjectFills[] = {
    // Two one-hot groups each: inertia off + steering inertia light; load control off +
    // handbrake medium.
    {473, 473, 1, {0b0010'0001}},
    {474, 474, 1, {0b0100'0001}},
    {10, 13, 1, {5, 5, 4, 4}},
    {14, 15, 1, {0}},
    {48, 48, 1, {0}},
    {209, 209, 1, {0}},
    {211, 211, 1, {2}},
    {16, 23, 1, {255, 190, 210, 230, 0, 70, 50, 30}},
    {24, 43, 1, {100, 200}},
    {44, 44, 1, {127}},
    {125, 125, 1, {0}},
    {220, 255, 1, {0}},
    {512, 583, 1, {0}},
    {806, 817, 1, {0}},
    {82, 89, 1, kMultiswitchTimings},
    {392, 399, 1, kMultiswitchTimings},
    {90, 90, 1, {0}},
    {400, 400, 1, {0}},
    {100, 107, 1, {0}},
    {351, 353, 1, {0}},
    {355, 357, 1, {0}},
    {108, 123, 1, {1, 250}},
    {126, 126, 1, {7539}},
    {162, 173, 1, {50}},  // list position 50 is 100 %
    {630, 633, 1, {50}},
    {174, 197, 1, {0}},
    {640, 643, 1, {0}},
    {650, 653, 1, {0}},
    {200, 201, 1, {0}},
    {202, 202, 1, {10}},
    {204, 208, 1, {15, 5, 50, 50, 70}},
    {210, 210, 1, {100}},
    {212, 213, 1, {5.0, 5.5}},
    {218, 218, 1, {20}},
    {260, 264, 1, {100, 100, 40, 10, 20}},
    {266, 267, 1, {240, 60}},
    {324, 325, 1, {100}},
    {346, 347, 1, {100}},
    {480, 487, 1, {50, 50, 2000, 50, 500, 2000, 1000, 500}},
    {698, 698, 1, {100}},
    {790, 805, 1, {0}},
    {902, 902, 1, {0}},
    {959, 959, 1, {0}},
};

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
  apply_fills(project.cv, kStartupFills);
  reset_throttle_curve(project.cv, 1);
  reset_throttle_curve(project.cv, 2);
}

void apply_new_project_values(Project& project) {
  // The whole slot is renewed, so an unused slot also loses the file time of its former file.
  project.soundSlots.fill(empty_slot(100));
  name_default_slots(project);

  for (const CvBitChange& change : kNewProjectBitChanges) {
    project.cv.set_bits(change.cv, change.mask, change.bits);
  }
  apply_fills(project.cv, kNewProjectFills);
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
