#include "core/reset_groups.h"

#include <array>
#include <stdexcept>

#include "core/cv_blocks.h"
#include "core/cv_catalogue.h"
#include "core/defaults.h"

namespace sonarik {
namespace {

// The settings of `group` the reset writes get their values from the catalogue; a channel's or
// curve's group only within [first, last].
void write_reset_values(CvSettings& cv, ResetGroup group, int first = 0, int last = highest_cv()) {
  for (const CvEntry& entry : cv_catalogue())
    if (entry.resetGroup == group && entry.cv >= first && entry.cv <= last)
      cv.set(entry.cv, entry.resetValue);
}

// Channel `shown` (0..14) is proportional channel shown + 2.
int shown_channel_first_cv(int firstCvOf(int), int shown) {
  const int first = shown >= 0 ? firstCvOf(shown + kFirstPropChannel) : 0;
  if (first == 0) throw std::out_of_range("proportional channel out of range");
  return first;
}

void reset_channel_timing(CvSettings& cv, int shown) {
  const int first = shown_channel_first_cv(channel_threshold_cv, shown);
  write_reset_values(cv, ResetGroup::ChannelTiming, first, first + kThresholdsPerChannel - 1);
}

void clear_channel_functions(CvSettings& cv, int shown) {
  const int first = shown_channel_first_cv(channel_function_cv, shown);
  write_reset_values(cv, ResetGroup::ChannelFunctions, first, first + kFunctionsPerChannel - 1);
}

// The bus channel button toggles: when channel 2 or 4 already has an entry the whole assignment
// is cleared, otherwise channel k gets entry k.
void reset_bus_channels(CvSettings& cv) {
  constexpr int kChannel1 = kFirstSerialBusChannelCv;
  const bool assigned = cv.integer(kChannel1 + 1) != 0 || cv.integer(kChannel1 + 3) != 0;
  for (int k = 1; k <= kSerialBusChannels; ++k) cv.set(kChannel1 + k - 1, assigned ? 0 : k);
}

constexpr const char* kServoPositionDefault = "1,500 ms";
constexpr const char* kServoSpeedDefault = "0,1 s";

void reset_servo_column(ServoSequence& servo, ServoColumn position, ServoColumn speed) {
  for (auto& step : servo) {
    step[position] = kServoPositionDefault;
    step[speed] = kServoSpeedDefault;
  }
}

}  // namespace

std::optional<ResetGroup> reset_group_of_button(int button) {
  if (button < 0 || button >= kResetGroupCount) return std::nullopt;
  return static_cast<ResetGroup>(button);
}

void apply_reset_group(Project& project, ResetGroup group, int shown) {
  switch (group) {
    case ResetGroup::ChannelTiming:
      reset_channel_timing(project.cv, shown);
      return;
    case ResetGroup::ThrottleCurve:
      reset_throttle_curve(project.cv, shown + 1);
      return;
    case ResetGroup::BusChannels:
      reset_bus_channels(project.cv);
      return;
    case ResetGroup::ChannelFunctions:
      clear_channel_functions(project.cv, shown);
      return;
    case ResetGroup::OutputSequence:
      reset_output_sequence(project, shown);
      return;
    case ResetGroup::FunctionSequence:
      reset_function_sequence(project, shown);
      return;
    case ResetGroup::Servo1Sequence:
      reset_servo_column(project.servoSequence, kServo1Position, kServo1Speed);
      return;
    case ResetGroup::Servo2Sequence:
      reset_servo_column(project.servoSequence, kServo2Position, kServo2Speed);
      return;
    default:
      write_reset_values(project.cv, group);
      return;
  }
}

void apply_reset_group(Project& project, int button, int shown) {
  const std::optional<ResetGroup> group = reset_group_of_button(button);
  if (!group) throw std::out_of_range("reset group out of range");
  apply_reset_group(project, *group, shown);
}

void reset_throttle_curve(CvSettings& cv, int curve) {
  // Curve 1 is CV750..769, curve 2 CV770..789: ten forward points, then ten reverse points.
  if (curve != 1 && curve != 2) throw std::out_of_range("throttle curve out of range");
  const int first = 750 + 20 * (curve - 1);
  write_reset_values(cv, ResetGroup::ThrottleCurve, first, first + 19);
}

}  // namespace sonarik
