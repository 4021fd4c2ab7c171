// Diagnosis frames made up on the fly, for trying the diagnosis window and the test program
// without a recording: the sticks sweep slowly from end to end, the motor follows channel 1 and
// the outputs switch in turn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sonarik::emulator {

// Frame number `tick` of the sweep. In test mode (command 0x03) the outputs follow the test
// step, two per step, and step 8 shows the set-up button pressed, so a whole test run passes.
// `firmware` holds the major character and the three minor characters.
std::string synthetic_diagnosis_frame(std::uint8_t command, unsigned testStep, unsigned tick,
                                      std::string_view firmware);

}  // namespace sonarik::emulator
