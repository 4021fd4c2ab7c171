#include "core/reset_groups.h"

#include <array>
#include <stdexcept>

#include "core/cv_fill.h"
#include "core/defaults.h"

namespace sonarik {
namespace {

constexpr CvPattern kCurvePoints = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr CvPattern kChannelTiming = {60, 20, 20, 60};

// The groups that write fixed values; the others act on what their editor shows.
struct GroupFill {
  ResetGroup group;
  CvFill fill;
};
constexpr GroupFill kFixedResetFills[] = {
    {ResetGroup::TriggerDelays1, {480, 485, 1, {50, 50, 2000, 500, 500, 2000}}},
    {ResetGroup::TriggerDelays2, {486, 487, 1, {1000, 500}}},
    {ResetGroup::LightSwitch, {726, 727, 1, {0}}},
    {ResetGroup::LightSwitch,
     {728, 748, 2, {502, 470, 462, 454, 450, 449, 448, 0, 5120, 512, 7680}}},
    {ResetGroup::Multiswitch1Functions, {50, 73, 1, {0}}},
    {ResetGroup::Multiswitch2Functions, {360, 383, 1, {0}}},
    {ResetGroup::EkmfaFunctions, {270, 299, 1, {0}}},
    {ResetGroup::DigitalSwitches, {1024, 1087, 1, {0}}},
    {ResetGroup::ControlPad1, {903, 950, 1, {0}}},
    {ResetGroup::ControlPad2, {960, 1007, 1, {0}}},
    {ResetGroup::OutputTypes, {150, 161, 1, {0}}},
    {ResetGroup::OutputTypes, {620, 623, 1, {0}}},
};

// The 15 proportional channels keep their settings in three runs of CVs, one added with each
// larger module: channels 0..2, 3..8 and 9..14.
struct ChannelRun {
  int firstCv;
  int channelCount;
};
constexpr std::array<ChannelRun, 3> kTimingRuns = {{{130, 3}, {590, 6}, {878, 6}}};
constexpr std::array<ChannelRun, 3> kFunctionRuns = {{{220, 3}, {512, 6}, {806, 6}}};
constexpr int kTimingsPerChannel = 4;
constexpr int kFunctionsPerChannel = 12;

int first_cv_of_channel(const std::array<ChannelRun, 3>& runs, int perChannel, int channel) {
  if (channel >= 0) {
    for (const ChannelRun& run : runs) {
      if (channel < run.channelCount) return run.firstCv + perChannel * channel;
      channel -= run.channelCount;
    }
  }
  throw std::out_of_range("proportional channel out of range");
}

void reset_channel_timing(CvSettings& cv, int channel) {
  const int first = first_cv_of_channel(kTimingRuns, kTimingsPerChannel, channel);
  apply_fill(cv, {first, first + kTimingsPerChannel - 1, 1, kChannelTiming});
}

void clear_channel_functions(CvSettings& cv, int channel) {
  const int first = first_cv_of_channel(kFunctionRuns, kFunctionsPerChannel, channel);
  apply_fill(cv, {first, first + kFunctionsPerChannel - 1, 1, {0}});
}

// The bus channel button toggles: when channel 2 or 4 already has an entry the whole assignment
// is cleared, otherwise channel k gets entry k.
void reset_bus_channels(CvSettings& cv) {
  constexpr int kChannel1 = 790;
  constexpr int kChannels = 16;
  const bool assigned = cv.integer(kChannel1 + 1) != 0 || cv.integer(kChannel1 + 3) != 0;
  for (int k = 1; k <= kChannels; ++k) cv.set(kChannel1 + k - 1, assigned ? 0 : k);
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
      for (const GroupFill& entry : kFixedResetFills) {
        if (entry.group == group) apply_fill(project.cv, entry.fill);
      }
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
  apply_fill(cv, {first, first + 19, 1, kCurvePoints});
}

}  // namespace sonarik
