// Sub-commands on project files.
#include <filesystem>
#include <iostream>

#include "cli/cli_program.h"
#include "cli/project_json.h"
#include "core/maintenance_batches.h"
#include "core/project_commands.h"
#include "core/project_io.h"
#include "core/replacement_question.h"

namespace sonarik {

std::vector<CliCommand> project_cli_commands() {
  return {
      {"new", 1, 1, "new OUT.qtx              write a new project",
       [](CliProgram& p, const auto& a) {
         const std::string path = absolute_path(a[0]);
         const auto lock = lock_for_writing(path, "new");
         return lock && replacement_agreed(p.session, path) &&
                command_new_project(p.project, p.session) &&
                save_project(p.project, p.session, path);
       }},
      {"dump", 1, 1, "dump PROJECT             print a project as JSON",
       [](CliProgram& p, const auto& a) {
         if (!load_project(p.project, p.session, absolute_path(a[0]))) return false;
         std::cout << project_json(p.project);
         return true;
       }},
      {"resave", 2, 2, "resave PROJECT OUT.qtx   load a project and save it (converts older files)",
       [](CliProgram& p, const auto& a) {
         const std::string target = absolute_path(a[1]);
         const auto lock = lock_for_writing(target, "resave");
         return lock && load_project_to_save(p, absolute_path(a[0]), "resave") &&
                save_project(p.project, p.session, target);
       }},
      {"convert-folder", 1, 1,
       "convert-folder ROOT      convert every .plw project in ROOT and its direct subfolders to "
       ".qtx",
       [](CliProgram& p, const auto& a) {
         const std::string root = absolute_path(a[0]);
         std::error_code error;
         if (!std::filesystem::is_directory(root, error)) {
           std::cerr << "convert-folder: " << root << ": not a folder\n";
           return false;
         }
         std::cerr << convert_plw_files(p.session, root) << " project(s) converted\n";
         return true;
       }},
  };
}

}  // namespace sonarik
