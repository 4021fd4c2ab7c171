#include "cli/cli_program.h"

#include <filesystem>
#include <iostream>

#include "core/cut_values.h"
#include "core/defaults.h"
#include "core/file_io.h"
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

bool load_project_to_save(CliProgram& p, const std::string& path, const char* command) {
  if (!load_project(p.project, p.session, path)) return false;
  std::string text;
  read_file_bytes(path, text);
  for (const std::string& value : values_cut_on_load(text))
    std::cerr << "warning: " << command << ": " << value
              << " is longer than a project file keeps; it was cut when loaded and is saved cut\n";
  return true;
}

std::unique_ptr<WriterLock> lock_for_writing(const std::string& target, const char* command) {
  auto lock = std::make_unique<WriterLock>(target);
  if (!lock->error()) return lock;
  if (lock->error() == std::errc::resource_unavailable_try_again)
    std::cerr << command << ": " << target
              << " is being changed by another program; nothing was changed, try again\n";
  else
    std::cerr << command << ": cannot lock " << target
              << " for writing: " << lock->error().message() << '\n';
  return nullptr;
}

bool output_is_not_input(const std::string& output, const std::vector<std::string>& inputs,
                         const char* command) {
  for (const std::string& input : inputs) {
    std::error_code error;
    if (!std::filesystem::equivalent(output, input, error) || error) continue;
    std::cerr << command << ": " << output << " is the command's own input " << input
              << "; name another file to write\n";
    return false;
  }
  return true;
}

std::vector<std::string> cable_options(std::vector<std::string> own) {
  for (const char* name : {"device", "port", "baud"}) own.emplace_back(name);
  return own;
}

std::string absolute_path(const std::string& path) {
  std::error_code error;
  auto full = std::filesystem::absolute(native_path(path), error);
  return error ? path : full.lexically_normal().string();
}

}  // namespace sonarik
