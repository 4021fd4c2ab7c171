// sonarik-cli: the program's jobs without a window, for scripts and for checking files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/console_host.h"
#include "cli/project_json.h"
#include "core/app_settings.h"
#include "core/defaults.h"
#include "core/language_table.h"
#include "core/paths.h"
#include "core/program_folders.h"
#include "core/project_commands.h"
#include "core/project_io.h"

namespace sonarik {
namespace {

constexpr const char* kUsage = R"(usage: sonarik-cli [options] COMMAND ARGS...

commands:
  new OUT.qtx              write a new project
  dump PROJECT             print a project as JSON
  resave PROJECT OUT.qtx   load a project and save it (converts older files)
  convert-folder ROOT      convert every .plw project in ROOT's subfolders to .qtx

options:
  --home DIR               program folder: settings and language files
  --lang NAME              language (the name of a .lang file)
  --decimal-mark , or .    decimal mark for decimal settings and lengths
  --yes                    answer every question with yes (otherwise: the safe answer)
  --verbose                show status lines
)";

struct Options {
  std::string home;
  std::string language;
  char decimalMark = 0;
  bool yes = false;
  bool verbose = false;
  std::vector<std::string> arguments;
};

std::string executable_folder() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("./") : folder_part(path.string());
}

bool parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--yes") {
      o.yes = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--home" || a == "--lang" || a == "--decimal-mark") {
      const char* value = next();
      if (!value) return false;
      if (a == "--home") o.home = value;
      if (a == "--lang") o.language = value;
      if (a == "--decimal-mark") {
        if (std::string(value) != "," && std::string(value) != ".") return false;
        o.decimalMark = value[0];
      }
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      return false;
    } else {
      o.arguments.push_back(a);
    }
  }
  return !o.arguments.empty();
}

// Everything a command works with, set up as the program's start-up does.
struct Program {
  ConsoleHost host;
  LanguageTable texts;
  AppSettings settings;
  Session session{host, texts, settings, {}};
  Project project;

  explicit Program(const Options& o)
      : host(std::cerr, o.yes, o.decimalMark ? o.decimalMark : locale_decimal_mark(), o.verbose) {
    const char* env = std::getenv("SONARIK_HOME");
    const ProgramFolders folders =
        find_program_folders(executable_folder(), o.home.empty() && env ? env : o.home);
    settings.programFolder = folders.settings;
    settings.installFolder = folders.install;
    load_settings(settings);
    if (!o.language.empty()) settings.language = o.language;
    settings.language = load_language(texts, folders.languages, settings.language);
    apply_startup_values(project);
  }
};

std::string absolute(const std::string& path) {
  std::error_code error;
  auto full = std::filesystem::absolute(native_path(path), error);
  return error ? path : full.lexically_normal().string();
}

using Command = std::function<bool(Program&, const std::vector<std::string>&)>;

const std::map<std::string, std::pair<size_t, Command>>& commands() {
  static const std::map<std::string, std::pair<size_t, Command>> table = {
      {"new", {1, [](Program& p, const auto& a) {
         return command_new_project(p.project, p.session) &&
                save_project(p.project, p.session, absolute(a[0]));
       }}},
      {"dump", {1, [](Program& p, const auto& a) {
         if (!load_project(p.project, p.session, absolute(a[0]))) return false;
         std::cout << project_json(p.project);
         return true;
       }}},
      {"resave", {2, [](Program& p, const auto& a) {
         return load_project(p.project, p.session, absolute(a[0])) &&
                save_project(p.project, p.session, absolute(a[1]));
       }}},
      {"convert-folder", {1, [](Program& p, const auto& a) {
         std::cerr << convert_plw_files(p.session, absolute(a[0])) << " project(s) converted\n";
         return true;
       }}},
  };
  return table;
}

}  // namespace
}  // namespace sonarik

int main(int argc, char** argv) {
  using namespace sonarik;
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  auto found = commands().find(options.arguments[0]);
  std::vector<std::string> args(options.arguments.begin() + 1, options.arguments.end());
  if (found == commands().end() || args.size() != found->second.first) {
    std::cerr << kUsage;
    return 2;
  }
  Program program(options);
  return found->second.second(program, args) ? 0 : 1;
}
