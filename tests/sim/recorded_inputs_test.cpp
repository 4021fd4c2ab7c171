#include "sim/recorded_inputs.h"

#include <gtest/gtest.h>

#include "core/cv_blocks.h"
#include "image/picker_settings.h"

namespace sonarik {
namespace {

using Action = ScriptEvent::Action;

// A diagnosis record as the module sends it: command 2, channel 1's pulse and neutral, the
// state of channel 3 and the sound that sound channel 1 plays.
std::string record(int pulse, int state3 = 0, int sound = 0, int neutral = 1125) {
  std::string r(kDiagnosisFrameSize, '\0');
  r[0] = 0x02;
  r[5] = static_cast<char>(pulse >> 8);
  r[6] = static_cast<char>(pulse & 0xFF);
  r[25] = static_cast<char>(neutral >> 8);
  r[26] = static_cast<char>(neutral & 0xFF);
  r[38] = static_cast<char>(state3);
  r[74] = static_cast<char>(sound);
  return r;
}

TEST(RecordedInputs, ThrottleFollowsThePulseAroundBothNeutrals) {
  struct Case {
    int pulse, neutralPulse, neutral;
    std::optional<int> throttle;
  };
  const Case cases[] = {
      {1125, 1125, 127, 127},          {1500, 1125, 127, 255}, {750, 1125, 127, 0},
      {1200, 1200, 100, 100},          {1350, 1200, 100, 178}, {975, 1200, 100, 50},
      {1600, 1125, 127, 255},          {1125, 0, 127, 127},    {0, 1125, 127, std::nullopt},
      {3000, 1125, 127, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(throttle_from_pulse(c.pulse, c.neutralPulse, c.neutral), c.throttle)
        << c.pulse << " around " << c.neutralPulse;
  EXPECT_EQ(throttle2_from_pulse(1125), 128);
  EXPECT_EQ(throttle2_from_pulse(750), 0);
  EXPECT_EQ(throttle2_from_pulse(100), std::nullopt);
}

TEST(RecordedInputs, ChannelPositionPressesTheAssignedSoundAndPlayingSoundsSwitchTheEngines) {
  Project project;
  DrivingInputs driving;
  // Channel 3: position A plays additional sound 2, position C sound 5.
  set_picker_function(project.cv, channel_first_picker(3), 2);
  set_picker_function(project.cv, channel_first_picker(3) + 2, 5);
  const auto frame = [](int state3, int sound) {
    return *parse_diagnosis_frame(record(1125, state3, sound));
  };
  struct Case {
    int state3, sound;
    int heldButton;  // -1 none
    bool sound1, sound2;
  };
  const Case cases[] = {
      {0, 0, -1, false, false}, {1, 3, 1, true, false},   {3, 25, 4, true, false},
      {2, 11, -1, false, true}, {4, 4, -1, false, false},
  };
  for (const Case& c : cases) {
    const RecordedInputs in = inputs_from_frame(frame(c.state3, c.sound), project, driving, {});
    for (int b = 0; b < kAdditionalButtons; ++b)
      EXPECT_EQ(in.held[static_cast<size_t>(b)], b == c.heldButton) << c.state3 << " " << b;
    EXPECT_EQ(in.sound1On, c.sound1) << c.sound;
    EXPECT_EQ(in.sound2On, c.sound2) << c.sound;
  }
  // A state no receiver gives keeps the channel's buttons as they were, and is named.
  RecordedInputs before;
  before.held[1] = true;
  std::vector<std::string> unknown;
  const RecordedInputs in = inputs_from_frame(frame(9, 3), project, driving, before, &unknown);
  EXPECT_TRUE(in.held[1]);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0], "state 9 of channel 3");
}

TEST(RecordedInputs, RecordingBecomesTheEventsOfItsChangesAndNamesWhatItLeftOut) {
  Project project;
  DrivingInputs driving;
  set_picker_function(project.cv, channel_first_picker(3), 1);
  std::string bytes = record(1125, 0, 3) + record(1500, 1, 3) + std::string(2 * 256, '\0') +
                      record(3000, 1, 3) + record(750, 0, 3) + std::string(100, '\x02');
  const RecordingScript script = recording_script(bytes, 20, project, driving);
  ASSERT_FALSE(script.error);
  const std::vector<ScriptEvent> expected = {
      {0, Action::Sound1, 0, true},      {0, Action::Sound2, 0, false},
      {0, Action::Throttle, 127, false}, {0.05, Action::Throttle, 255, false},
      {0.05, Action::Press, 0, false},   {0.25, Action::Throttle, 0, false},
      {0.25, Action::Release, 0, false}, {0.3, Action::End, 0, false},
  };
  EXPECT_EQ(script.events, expected);
  const std::vector<std::string> notes = {
      "the last record is cut off after 100 of 256 bytes; it is left out",
      "records 3 to 4 (0.10 s to 0.20 s) hold no diagnosis frame; the inputs stay as they were",
      "record 5 (0.20 s) has a pulse of 3000 on channel 1, which no receiver sends; the "
      "simulation keeps its last value",
  };
  EXPECT_EQ(script.notes, notes);

  const RecordingScript empty = recording_script(std::string(300, '\0'), 20, project, driving);
  EXPECT_EQ(empty.error, "the recording holds no diagnosis frame");
}

// Channel 3 with a function in each column of positions A and B, and the trigger delays of a new
// project: positions A and D 50 ms briefly, 2 s held; B and C 500 ms briefly.
Project latching_project() {
  Project project;
  const int first = channel_first_picker(3);
  set_picker_function(project.cv, first + 4, 3);      // briefly in A: sound 3
  set_picker_function(project.cv, first + 8, 4);      // held in A: sound 4
  set_picker_function(project.cv, first + 4 + 1, 5);  // briefly in B: sound 5
  const int delays[] = {50, 50, 2000, 500, 500, 2000};
  for (int i = 0; i < 6; ++i) project.cv.set(480 + i, delays[i]);
  return project;
}

TEST(RecordedInputs, BriefVisitsAndLongHoldsLatchTheirFunctionsAsTheModuleTimesThem) {
  const Project project = latching_project();
  DrivingInputs driving;
  // Channel 3's state in frames 50 ms apart: 'N' neutral, 'A'/'B' in that position.
  struct Case {
    std::string states;
    std::vector<int> held;  // buttons held after the last frame
  };
  const Case cases[] = {
      {"NAN", {2}},                             // one frame in A: briefly
      {"NANAN", {}},                            // briefly twice: on and off again
      {"N" + std::string(41, 'A'), {3}},        // 2 s in A: held, while still there
      {"N" + std::string(41, 'A') + "N", {3}},  // leaving after a hold is no brief visit
      {"NBN", {}},                              // 50 ms in B is shorter than its 500 ms
      {"N" + std::string(11, 'B') + "N", {4}},  // 550 ms in B: briefly
  };
  for (const Case& c : cases) {
    FrameFollower follower(project, driving);
    for (size_t i = 0; i < c.states.size(); ++i) {
      const int state = c.states[i] == 'N' ? 0 : c.states[i] - 'A' + 1;
      follower.follow(*parse_diagnosis_frame(record(1125, state)), 0.05 * static_cast<double>(i));
    }
    std::vector<int> held;
    for (int b = 0; b < kAdditionalButtons; ++b)
      if (follower.inputs().held[static_cast<size_t>(b)]) held.push_back(b);
    EXPECT_EQ(held, c.held) << c.states;
  }
}

TEST(RecordedInputs, DigitalSwitchesHoldTheirSoundsAndFlicksBecomeEventsAtTheirTime) {
  Project project = latching_project();
  set_picker_function(project.cv, 325 + 1, 6);  // digital switch 2: sound 6
  std::string on = record(1125);
  on[225] = 1;
  on[226] = 0x02;
  std::string off = on;
  off[226] = 0;
  const RecordingScript script =
      recording_script(record(1125) + on + off + record(1125, 1) + record(1125), 20, project, {});
  std::vector<ScriptEvent> buttons;
  for (const ScriptEvent& e : script.events)
    if (e.action == Action::Press || e.action == Action::Release) buttons.push_back(e);
  const std::vector<ScriptEvent> expected = {
      {0.05, Action::Press, 5, false},
      {0.1, Action::Release, 5, false},
      {0.2, Action::Press, 2, false},  // the flick into A is known as brief once it ends
  };
  EXPECT_EQ(buttons, expected);
}

}  // namespace
}  // namespace sonarik
