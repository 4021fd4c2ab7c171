#include "ui/gui_program.h"

#include "core/program_folders.h"

namespace sonarik {

GuiProgram::GuiProgram(const std::string& home) {
  const ProgramFolders folders = program_folders_for_run(home);
  settings.programFolder = folders.settings;
  settings.installFolder = folders.install;
  languageFolder = folders.languages;
  stateFolder = state_folder_for_run(home);
  runtimeFolder = runtime_folder_for_run(home);
}

}  // namespace sonarik
