#include "cli/cli_program.h"

#include <filesystem>
#include <iostream>

#include "core/defaults.h"
#include "core/paths.h"
#include "core/program_folders.h"
#include "core/project_io.h"

namespace sonarik {

std::string CliOptions::option(const std::string& name) const {
  for (const auto& [key, value] : named)
    if (key == name) return value;
  return {};
}

CliProgram::CliProgram(const CliOptions& o)
    : host(std::cerr, o.yes, o.decimalMark ? o.decimalMark : locale_decimal_mark(), o.verbose),
      options(o) {
  const ProgramFolders folders = program_folders_for_run(o.home);
  settings.programFolder = folders.settings;
  settings.installFolder = folders.install;
  load_settings(settings);
  if (!o.language.empty()) settings.language = o.language;
  settings.language = load_language(texts, folders.languages, settings.language);
  apply_startup_values(project);
  session.keepUnusableSounds = true;
}

bool load_project_with_sounds(CliProgram& p, const std::string& path, const char* command) {
  if (!load_project(p.project, p.session, absolute_path(path))) return false;
  if (!p.session.ops.soundCheckFailed) return true;
  std::cerr << command << ": a sound of the project cannot be used (see above); nothing written\n";
  return false;
}

std::string absolute_path(const std::string& path) {
  std::error_code error;
  auto full = std::filesystem::absolute(native_path(path), error);
  return error ? path : full.lexically_normal().string();
}

}  // namespace sonarik
