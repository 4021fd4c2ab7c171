#include "sim/simulation_setup.h"

#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "image/image_bytes.h"

namespace sonarik {
namespace {

enum OpeningStep { kLoadSounds = kOpenAudioStep + 1, kBuildTable, kPlaceMarks };

std::optional<SimulationFailure> load_sounds(const Project& project, SimulationSetup& setup) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const SoundSlot& s = project.slot(slot);
    if (!s.in_use()) continue;
    std::error_code error;
    const auto size = std::filesystem::file_size(native_path(s.fileName), error);
    if (!error && static_cast<int64_t>(size) > kLargestSimulatedFile) {
      setup.tooLarge[slot] = true;
      continue;
    }
    SoundDecodeError decodeError;
    setup.sounds[slot] = decode_sound(s.fileName, s.volume, decodeError);
    if (!setup.sounds[slot])
      return SimulationFailure{kLoadSounds, decodeError.number, decodeError.text, s.fileName};
  }
  return std::nullopt;
}

}  // namespace

std::optional<SimulationFailure> prepare_simulation(Project& project, Session& session,
                                                    SimulationSetup& setup) {
  session.ops.progressState = kLoadSounds;
  if (auto failure = load_sounds(project, setup)) return failure;
  session.ops.progressState = kBuildTable;
  try {
    setup.inputs = driving_inputs(project, session);
  } catch (const ConversionFailed& failed) {
    return SimulationFailure{kBuildTable, failed.errorNumber,
                             "CV " + std::to_string(failed.cv) + " does not fit its byte", ""};
  }
  session.ops.progressState = kPlaceMarks;
  return std::nullopt;
}

std::string simulation_failure_text(const SimulationFailure& failure, const Session& session) {
  std::string text = session.text(439) + "\n\n";
  if (failure.noSoundComponent)
    for (int n : {440, 441, 442}) text += session.text(n) + "\n\n";
  text += "State: " + std::to_string(failure.progressState) +
          "\nError: " + std::to_string(failure.errorNumber) + "\n" + failure.errorText;
  if (failure.progressState == kLoadSounds)
    text += "\n\nFile: " + failure.file + "\n\n" + session.text(544) + "\n" + session.text(545);
  return text;
}

}  // namespace sonarik
