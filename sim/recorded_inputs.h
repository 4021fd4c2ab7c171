// What a diagnosis frame says the simulation should follow, and a whole diagnosis recording turned
// into the events of an offline run. The module's values reach the simulation only through here,
// so every source of frames follows the same rule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "link/diagnosis_frame.h"
#include "sim/driving_inputs.h"
#include "sim/simulation_script.h"
#include "sim/sound_simulation.h"

namespace sonarik {

// The simulation's inputs at one moment of a drive.
struct RecordedInputs {
  int throttle1 = 127;
  std::optional<int> throttle2;  // set when a channel of its own drives driving sound 2
  bool sound1On = false;
  bool sound2On = false;
  std::array<bool, kAdditionalButtons> held{};
  bool operator==(const RecordedInputs&) const = default;
};

// Throttle 1 from channel 1: the module's neutral pulse meets the project's neutral point (byte 44
// of the image), 1.000 ms and 2.000 ms meet 0 and 255. Nullopt for a pulse no receiver sends.
std::optional<int> throttle_from_pulse(int pulse, int neutralPulse, int neutral);
// Throttle 2 in the scale of its neutral setting (CV96): 1.00 ms is 0, 2.00 ms is 255.
std::optional<int> throttle2_from_pulse(int pulse);

// The frame's inputs as one frame alone tells them: the throttles, the driving sounds, the
// buttons held by a channel standing in a position ("in position" functions) and by the digital
// switches that are on. Values the frame cannot give (a pulse out of range, an unknown channel
// state) keep what `before` had, and `unknown` names them.
RecordedInputs inputs_from_frame(const DiagnosisFrame& frame, const Project& project,
                                 const DrivingInputs& driving, const RecordedInputs& before,
                                 std::vector<std::string>* unknown = nullptr);

// Follows frames one after the other, as the module sees its channels over time: besides what
// each frame tells, a channel that visits a position briefly switches that position's "briefly"
// function, and one that stays there for the long trigger delay switches its "held" function.
// Both latch: the next visit of the same kind switches the function off again. Every source of
// frames (a recording, the live cable, the window's playback) goes through here.
class FrameFollower {
 public:
  FrameFollower(const Project& project, const DrivingInputs& driving)
      : project_(project), driving_(driving) {}

  // The events that take the simulation from the previous frame's inputs to this frame's, at
  // `seconds`; the first frame gives every input.
  std::vector<ScriptEvent> follow(const DiagnosisFrame& frame, double seconds,
                                  std::vector<std::string>* unknown = nullptr);
  const RecordedInputs& inputs() const { return inputs_; }

 private:
  struct Visit {
    int position = 0;  // 0 neutral, 1..4 A..D
    double since = 0;
    bool heldDone = false;  // the "held" function of this visit has been switched
  };
  void follow_visits(const DiagnosisFrame& frame, double seconds);
  void toggle(int channel, int column, int position);

  const Project& project_;
  const DrivingInputs& driving_;
  RecordedInputs frameInputs_;  // what the frames alone hold, without the latches
  RecordedInputs inputs_;
  bool first_ = true;
  std::array<Visit, kDiagnosisChannelCount + 1> visits_{};  // by channel number
  std::array<bool, kAdditionalButtons> latched_{};
};

// The frame a record of a recording holds; nullopt for a record of anything else (a gap the
// recorder left, bytes that are no diagnosis reply).
std::optional<DiagnosisFrame> recorded_frame(std::string_view record);

struct RecordingScript {
  std::vector<ScriptEvent> events;   // in time order, ending with an End event
  std::vector<std::string> notes;    // records left out or values not understood, for the user
  std::optional<std::string> error;  // nothing usable in the recording
};

// Each record's inputs at its time (record n at n / recordsPerSecond seconds); a change of input
// becomes the event a script would have for it. At most kLongestScriptSeconds are turned.
RecordingScript recording_script(std::string_view bytes, int recordsPerSecond,
                                 const Project& project, const DrivingInputs& driving);

}  // namespace sonarik
