// Any bytes as a project file: the profile reader and the loader must give a loaded project or
// the refusal message, never a crash or a hang. The bytes are loaded under a .qtx or under a .plw
// name, because the older family's name switches on its own conversions; the input's length picks
// the name, so every input is loaded once and the same input always takes the same path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_settings.h"
#include "core/defaults.h"
#include "core/language_table.h"
#include "core/paths.h"
#include "core/project.h"
#include "core/project_io.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "fuzz/scratch_folder.h"

namespace {

using namespace sonarik;

// The project folder, and the program folder of the settings.
const std::filesystem::path& scratch() {
  static const fuzzing::ScratchFolder folder;
  return folder.path();
}

void load_as(std::string_view bytes, const std::string& fileName) {
  // Built once, with the settings and the session around them: making the table of numbered
  // texts took as long as the load itself.
  static SilentHost host;
  static LanguageTable texts = LanguageTable::numbered();
  static const AppSettings pristine = [] {
    AppSettings s;
    s.programFolder = with_trailing_separator(scratch().string());
    // A load puts its file at the top of the recent files and writes the settings file when
    // that changes the list. The name a load takes (an old file is taken over under its .qtx
    // name) is at the top already, so no input writes and flushes the settings file.
    s.recentFiles[0] = (scratch() / "project.qtx").string();
    return s;
  }();
  static AppSettings settings;
  static Session session{host, texts, settings, {}};
  settings = pristine;  // every input starts from the same state
  session.ops = {};
  // The start-up values are set once; copying them over the last input's project is a fraction
  // of setting them again, and its texts keep their memory.
  static const Project startup = [] {
    Project p;
    apply_startup_values(p);
    return p;
  }();
  static Project project;
  project = startup;
  // The bytes go to the loader as read from a file of that name; writing them to the disk first
  // and probing the named sound files there are no part of the loader.
  load_project_bytes(project, session, (scratch() / fileName).string(), bytes,
                     /*checkSounds=*/false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  load_as(bytes, size % 2 == 0 ? "project.qtx" : "project.plw");
  return 0;
}
