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

// The frame's inputs. Values the frame cannot give (a pulse out of range, an unknown channel
// state) keep what `before` had, and `unknown` names them.
RecordedInputs inputs_from_frame(const DiagnosisFrame& frame, const Project& project,
                                 const DrivingInputs& driving, const RecordedInputs& before,
                                 std::vector<std::string>* unknown = nullptr);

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
