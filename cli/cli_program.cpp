#include "cli/cli_program.h"

#include <filesystem>
#include <iostream>

#include "core/defaults.h"
#include "core/paths.h"
#include "core/program_folders.h"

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
}

std::string absolute_path(const std::string& path) {
  std::error_code error;
  auto full = std::filesystem::absolute(native_path(path), error);
  return error ? path : full.lexically_normal().string();
}

}  // namespace sonarik
