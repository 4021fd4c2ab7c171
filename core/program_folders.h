// Where the program keeps its settings file and finds its language files.
#pragma once

#include <string>

namespace sonarik {

struct ProgramFolders {
  std::string settings;   // holds soundmodul.ini; ends in a separator
  std::string languages;  // holds the *.lang files; ends in a separator
  std::string install;    // the executable's folder when it is not the user's own, else empty
};

// `override` (the --home option or SONARIK_HOME) holds the settings, and the language files when
// it has any (else they come from where the program finds them without it). Otherwise the
// executable's folder serves when it holds the files or can be written (a portable or build
// tree) and is not an installed program's (one with the language files in ../share/sonarik);
// an installed program keeps settings in the XDG config folder and reads the language
// files from the XDG data folders.
ProgramFolders find_program_folders(const std::string& executableFolder,
                                    const std::string& override);

// The running executable's folder, ending in a separator ("./" when the system does not say).
std::string executable_folder();

// The folders of this run, as every program of the package finds them: `homeOption` (the --home
// option) wins over SONARIK_HOME, which wins over the executable's folder.
ProgramFolders program_folders_for_run(const std::string& homeOption);

// Where the window keeps what it must not lose between runs (the recovery copy of unsaved
// work): "state/" in the --home or SONARIK_HOME folder, else the XDG state folder.
std::string state_folder_for_run(const std::string& homeOption);

// Where running windows claim the files they have open: "run/" in the --home or SONARIK_HOME
// folder, else the XDG runtime folder (or a folder of the user's own in /tmp without one).
std::string runtime_folder_for_run(const std::string& homeOption);

}  // namespace sonarik
