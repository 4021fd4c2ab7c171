// What the simulation reads from a project when it opens: the driving-sound table built as the
// export builds it, and the settings of both throttles.
#pragma once

#include <array>
#include <cstdint>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

struct DrivingInputs {
  std::array<uint8_t, 256> slotAt{};     // the slot to play at each throttle value
  std::array<uint8_t, 256> divisorAt{};  // rate = nominal rate * 136 / divisor
  int neutral = 127;                     // throttle 1
  int neutralBand = 5;                   // half width around neutral that counts as standstill
  double decelerateSteps = 0;            // change per evaluation that counts as decelerating
  double accelerateSteps = 0;
  double brakeSteps = 0;
  int neutral2 = 128;
  double deadBand2 = 0;
  double fullRatePercent2 = 100;  // rate of throttle 2's moving sound at full deflection
  bool coupled = false;           // throttle 2 follows throttle 1's slider
};

// Rebuilds the driving-sound table, which may reset the boundaries of unused stages in the
// project, as an export would. Throws ConversionFailed when a setting does not fit its byte.
DrivingInputs driving_inputs(Project& project, Session& session);

}  // namespace sonarik
