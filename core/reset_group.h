// The reset buttons' groups of settings, named apart from what they do so that the catalogue
// can say which group each setting belongs to.
#pragma once

namespace sonarik {

// The value of each group is the number of its button in the main window.
enum class ResetGroup {
  ChannelTiming = 0,  // the proportional channel shown
  TriggerDelays1 = 1,
  TriggerDelays2 = 2,
  LightSwitch = 3,
  ThrottleCurve = 4,  // the curve tab shown
  BusChannels = 5,
  ChannelFunctions = 6,  // the proportional channel shown
  Multiswitch1Functions = 7,
  Multiswitch2Functions = 8,
  EkmfaFunctions = 9,
  OutputSequence = 10,    // the output sequence shown
  FunctionSequence = 11,  // the function sequence shown
  Servo1Sequence = 12,
  Servo2Sequence = 13,
  DigitalSwitches = 14,
  ControlPad1 = 15,
  ControlPad2 = 16,
  OutputTypes = 17,
};
inline constexpr int kResetGroupCount = 18;

}  // namespace sonarik
