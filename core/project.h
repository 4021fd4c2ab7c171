// The one open project: everything a project file holds plus the state of the open file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/cv_settings.h"
#include "core/sound_slot.h"

namespace sonarik {

inline constexpr int kSequenceCount = 8;
inline constexpr int kOutputSequenceRecordSize = 632;
inline constexpr int kFunctionSequenceRecordSize = 112;
inline constexpr int kServoSteps = 10;
inline constexpr int kOutputCount = 16;

// The four texts of one servo sequence step, as the user sees them ("1,500 ms", "0,1 s").
enum ServoColumn { kServo1Position, kServo2Position, kServo1Speed, kServo2Speed };

using OutputSequenceImage = std::array<uint8_t, kSequenceCount * kOutputSequenceRecordSize>;
using FunctionSequenceImage = std::array<uint8_t, kSequenceCount * kFunctionSequenceRecordSize>;
using ServoSequence = std::array<std::array<std::string, 4>, kServoSteps>;

struct Project {
  std::array<SoundSlot, kSlotCount> soundSlots;
  CvSettings cv;
  OutputSequenceImage outputSequences{};      // the a_seq image itself
  FunctionSequenceImage functionSequences{};  // the f_seq image itself
  ServoSequence servoSequence;
  std::string notes;
  std::array<std::string, kOutputCount> outputRemarks;

  // State of the open file.
  std::string filePath;
  std::string projectFolder;  // folder part of filePath, ending in a separator
  int fileVersionNumber = 0;
  bool changed = false;
  bool loading = false;
  bool soundsChanged = false;
  bool importVolumeReset = false;

  SoundSlot& slot(int number) { return soundSlots.at(number - 1); }
  const SoundSlot& slot(int number) const { return soundSlots.at(number - 1); }
  uint8_t* output_sequence(int number) {
    return outputSequences.data() + (number - 1) * kOutputSequenceRecordSize;
  }
  const uint8_t* output_sequence(int number) const {
    return outputSequences.data() + (number - 1) * kOutputSequenceRecordSize;
  }
  uint8_t* function_sequence(int number) {
    return functionSequences.data() + (number - 1) * kFunctionSequenceRecordSize;
  }
  const uint8_t* function_sequence(int number) const {
    return functionSequences.data() + (number - 1) * kFunctionSequenceRecordSize;
  }
};

}  // namespace sonarik
