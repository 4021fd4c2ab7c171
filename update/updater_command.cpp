/*
 * Builds the one parameter line handed to the updater and looks up the updater's executable in the
 * program folder.
 */
#include "update/updater_command.h"

#include <filesystem>

#include "core/version.h"

namespace sonarik {

std::string updater_parameter_line(const UpdaterCall& call) {
  // Minor and patch join without a dot, so major 1, minor 4, patch 0 and suffix "a" give "1.40a".
  const std::string version = std::to_string(ProgramVersion::kMajor) + "." +
                              std::to_string(ProgramVersion::kMinor) +
                              std::to_string(ProgramVersion::kPatch) + ProgramVersion::kSuffix;
  // Only the exact value "Deutsch" selects de; any other language, an empty one included, gives
  // gb.
  return "*QTX-1 Sonarik *V" + version + " *" + call.programFileName + " *" +
         std::to_string(call.windowHandle) + " *" + call.updateAddress + " *" +
         std::to_string(call.mode) + (call.language == "Deutsch" ? " *de" : " *gb");
}

std::optional<std::string> find_updater(const std::string& programFolder) {
  namespace fs = std::filesystem;
  for (const char* name : {"U_p_d_a_t_e_r.exe", "U_p_d_a_t_e_r", "Updater.exe", "Updater"}) {
    const fs::path candidate = fs::path(programFolder) / name;
    // With an error code, a failed check counts as absent rather than throwing, and the search
    // moves to the next name.
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

}  // namespace sonarik
