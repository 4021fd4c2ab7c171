// Runs the simulation faster than real time: the script's events at their times, a tick every
// 10 ms, and the mixer's output of each 10 ms collected.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "sim/mixer.h"
#include "sim/simulation_script.h"
#include "sim/sound_simulation.h"

namespace sonarik {

// Without an "end" event the run goes on this long after the last event, so a stop sound or a
// horn's end is heard.
inline constexpr double kRunOnSeconds = 1;

// Plays one event of a script, or of frames followed live, on the simulation.
void apply_script_event(SoundSimulation& simulation, const ScriptEvent& event);

// Returns the 44100 Hz mono samples of the whole run.
std::vector<int16_t> run_simulation_script(SoundSimulation& simulation, Mixer& mixer,
                                           const std::vector<ScriptEvent>& events);

// A 44100 Hz 16-bit mono PCM WAV file, written through a temporary file so that a failed write
// leaves nothing half-written under `path`.
std::error_code write_wav_file(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace sonarik
