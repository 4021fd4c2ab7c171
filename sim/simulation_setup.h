// Opening the simulation: every slot's sound decoded into memory and the driving-sound table
// rebuilt, with the failure the user is shown when that cannot be done.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/project.h"
#include "core/session.h"
#include "sim/driving_inputs.h"
#include "sim/sound_data.h"

namespace sonarik {

// The first step of opening, before any sound is loaded: the audio output is opened.
inline constexpr int kOpenAudioStep = 1;

// Larger files are not loaded; playing one as an additional sound is refused with a message.
inline constexpr int64_t kLargestSimulatedFile = 160'000'000;

struct SimulationSetup {
  std::array<std::shared_ptr<const SoundData>, kSlotCount + 1> sounds;  // by slot number
  std::array<bool, kSlotCount + 1> tooLarge{};
  DrivingInputs inputs;
};

struct SimulationFailure {
  int progressState = 0;
  int errorNumber = 0;
  std::string errorText;
  std::string file;               // the sound that could not be loaded
  bool noSoundComponent = false;  // the audio output cannot be created at all
};

// Steps 2..4 of opening, after the audio output was opened (step 1). Sets the session's
// ProgressState as it goes.
std::optional<SimulationFailure> prepare_simulation(Project& project, Session& session,
                                                    SimulationSetup& setup);

// The text of the failure box: what went wrong, "State:", "Error:" and, while loading sounds,
// which file.
std::string simulation_failure_text(const SimulationFailure& failure, const Session& session);

}  // namespace sonarik
