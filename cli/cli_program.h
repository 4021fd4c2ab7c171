// What every sub-command works with, set up as the program's start-up does, and the table the
// sub-commands register in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/console_host.h"
#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/project.h"
#include "core/session.h"
#include "core/writer_lock.h"

namespace sonarik {

struct CliOptions {
  std::string home;
  std::string language;
  char decimalMark = 0;
  bool yes = false;
  bool verbose = false;
  std::vector<std::string> arguments;                      // the command and its words
  std::vector<std::pair<std::string, std::string>> named;  // --name value options of commands
  std::string option(const std::string& name) const;
};

struct CliProgram {
  ConsoleHost host;
  LanguageTable texts;
  AppSettings settings;
  Session session{host, texts, settings, {}};
  Project project;
  const CliOptions& options;
  int exitCode = -1;  // set by a command whose exit codes say more than success or failure

  explicit CliProgram(const CliOptions& options);
};

struct CliCommand {
  std::string name;
  size_t minArguments;
  size_t maxArguments;
  std::string usage;  // one line for the help text
  std::function<bool(CliProgram&, const std::vector<std::string>&)> run;
  std::vector<std::string> options = {};  // the --NAME options it takes; any other is refused
};

// The options of a command that talks to the module, plus its own.
std::vector<std::string> cable_options(std::vector<std::string> own = {});

// A path from the command line made absolute, so messages and recent files name it fully.
std::string absolute_path(const std::string& path);

// Loads the project for a command that writes its sounds somewhere: false, with the reason on
// stderr, when the project cannot be loaded or a sound of it cannot be used (the sound-file check
// has named it), so nothing is written with a sound missing.
bool load_project_with_sounds(CliProgram& p, const std::string& path, const char* command);

// The writer lock of `target`, held by the caller from its load to its save (every command that
// writes a project file takes it), so two commands that edit one project run one after the other.
// Null, with the reason on stderr, when another program holds it beyond the wait or it cannot be
// taken.
std::unique_ptr<WriterLock> lock_for_writing(const std::string& target, const char* command);

// False, with the reason on stderr, when `output` is the same file as one of `inputs` (by any
// spelling or link): writing it would destroy what the command reads.
bool output_is_not_input(const std::string& output, const std::vector<std::string>& inputs,
                         const char* command);

// Loads the project at `path` for a command that saves it again; values the load had to cut are
// named on stderr first, since the save writes them cut.
bool load_project_to_save(CliProgram& p, const std::string& path, const char* command);

// Each layer's sub-commands; main() lists them all.
std::vector<CliCommand> project_cli_commands();
std::vector<CliCommand> image_cli_commands();
std::vector<CliCommand> sequence_cli_commands();
std::vector<CliCommand> link_cli_commands();
std::vector<CliCommand> diagnosis_cli_commands();
std::vector<CliCommand> card_cli_commands();
std::vector<CliCommand> transfer_cli_commands();
std::vector<CliCommand> simulate_cli_commands();
std::vector<CliCommand> setting_cli_commands();
std::vector<CliCommand> print_cli_commands();
std::vector<CliCommand> sound_cli_commands();
std::vector<CliCommand> check_cli_commands();
std::vector<CliCommand> compare_cli_commands();

}  // namespace sonarik
