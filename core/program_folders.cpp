#include "core/program_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/paths.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool holds_language_files(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".lang") return true;
  return false;
}

std::string xdg_folder(const char* variable, const char* fallbackBelowHome) {
  std::string base = env(variable);
  if (base.empty()) base = env("HOME") + fallbackBelowHome;
  return with_trailing_separator(base) + "sonarik/";
}

std::string installed_language_folder(const std::string& exe) {
  std::string dataDirs = env("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  std::string candidates =
      xdg_folder("XDG_DATA_HOME", "/.local/share") + ":" + exe + "../share/sonarik/:" + dataDirs;
  size_t pos = 0;
  while (pos <= candidates.size()) {
    size_t end = candidates.find(':', pos);
    std::string folder = candidates.substr(pos, end - pos);
    if (!folder.empty()) {
      if (folder.size() < 8 || folder.compare(folder.size() - 8, 8, "sonarik/") != 0)
        folder = with_trailing_separator(folder) + "sonarik/";
      if (holds_language_files(folder)) return folder;
    }
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return exe;
}

}  // namespace

ProgramFolders find_program_folders(const std::string& executableFolder,
                                    const std::string& override) {
  const std::string exe = with_trailing_separator(executableFolder);
  if (!override.empty()) {
    // A fresh home folder for settings still speaks the installed languages.
    const std::string folder = with_trailing_separator(override);
    if (holds_language_files(folder)) return {folder, folder, ""};
    ProgramFolders found = find_program_folders(executableFolder, "");
    return {folder, found.languages, ""};
  }
  // A program installed under a prefix (its languages in ../share/sonarik) is never portable, so
  // that root running it does not write settings into the system's bin folder.
  const bool installed = holds_language_files(exe + "../share/sonarik/");
  const bool portable =
      holds_language_files(exe) ||
      (!installed && (fs::exists(exe + "soundmodul.ini") || ::access(exe.c_str(), W_OK) == 0));
  if (portable) return {exe, exe, ""};
  const std::string settings = xdg_folder("XDG_CONFIG_HOME", "/.config");
  std::error_code error;
  fs::create_directories(settings, error);
  return {settings, installed_language_folder(exe), exe};
}

std::string executable_folder() {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("./") : folder_part(path.string());
}

namespace {

std::string home_for_run(const std::string& homeOption) {
  return homeOption.empty() ? env("SONARIK_HOME") : homeOption;
}

}  // namespace

ProgramFolders program_folders_for_run(const std::string& homeOption) {
  return find_program_folders(executable_folder(), home_for_run(homeOption));
}

std::string state_folder_for_run(const std::string& homeOption) {
  const std::string home = home_for_run(homeOption);
  if (!home.empty()) return with_trailing_separator(home) + "state/";
  return xdg_folder("XDG_STATE_HOME", "/.local/state");
}

std::string runtime_folder_for_run(const std::string& homeOption) {
  const std::string home = home_for_run(homeOption);
  if (!home.empty()) return with_trailing_separator(home) + "run/";
  const std::string runtime = env("XDG_RUNTIME_DIR");
  if (!runtime.empty()) return with_trailing_separator(runtime) + "sonarik/";
  return "/tmp/sonarik-" + std::to_string(::getuid()) + "/";
}

}  // namespace sonarik
