// One of the 163 sound slots of a project.
#pragma once

#include <cstdint>
#include <string>

namespace sonarik {

inline constexpr int kSlotCount = 163;

struct SoundSlot {
  std::string description;
  std::string fileName;       // full path of the WAV file; empty: slot not in use
  int16_t outputs = 0;        // bit n-1 = output n; output 16 is the sign bit
  int16_t sequenceFlags = 0;  // bits 8..11 select output sequences 1..4
  int16_t mode = 0;           // play mode 0..3
  int16_t volume = 0;         // percent, 10..300

  // Derived from the WAV file by the sound-file check, never stored in the project file.
  std::string lengthText;
  int64_t sampleCount = 0;  // 64 bits: a WAV of more than 2^31 samples is still counted right
  int32_t sampleRate = 0;
  std::string fileTime;
  std::string cardListLine;  // the slot's line of the sound list found on the card

  bool in_use() const { return !fileName.empty(); }
  bool operator==(const SoundSlot&) const = default;
};

}  // namespace sonarik
