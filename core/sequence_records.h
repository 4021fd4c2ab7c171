// The byte layout of one output sequence record and one function sequence record, as the module
// reads them and as the project keeps them: the project file, the defaults and the editors all
// address the records through these offsets.
#pragma once

#include "core/project.h"

namespace sonarik {

inline constexpr int kSequenceStepLimit = 36;  // steps of an output or function sequence

// Output sequence record (632 bytes).
namespace output_record {
inline constexpr int kSteps = 0;
inline constexpr int kLoopStart = 1;
inline constexpr int kLoopEnd = 2;
inline constexpr int kImmediateStop = 3;
// Output k (1..16) takes part.
constexpr int takes_part(int output) {
  return 4 + (output - 1);
}
// Brightness of output k in step s, in percent / 2.
constexpr int brightness(int output, int step) {
  return 20 + 36 * (output - 1) + (step - 1);
}
// Output DurationCode of step s.
constexpr int duration(int step) {
  return 596 + (step - 1);
}
}  // namespace output_record

// Function sequence record (112 bytes).
namespace function_record {
inline constexpr int kSteps = 0;
inline constexpr int kLoopStart = 1;
inline constexpr int kLoopEnd = 2;
inline constexpr int kRunMode = 3;
inline constexpr int kStepSize = 3;
// Function number, switch (1 on, 0 off) and function DurationCode of step s.
constexpr int function(int step) {
  return 4 + kStepSize * (step - 1);
}
constexpr int on_off(int step) {
  return 5 + kStepSize * (step - 1);
}
constexpr int duration(int step) {
  return 6 + kStepSize * (step - 1);
}
}  // namespace function_record

}  // namespace sonarik
