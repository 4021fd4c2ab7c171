// sonarik-cli: the program's jobs without a window, for scripts and for checking files.
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_program.h"

namespace sonarik {
namespace {

std::vector<CliCommand> all_commands() {
  std::vector<CliCommand> all;
  for (auto group :
       {project_cli_commands, setting_cli_commands, sequence_cli_commands, image_cli_commands,
        link_cli_commands, diagnosis_cli_commands, transfer_cli_commands, card_cli_commands,
        check_cli_commands, compare_cli_commands, simulate_cli_commands})
    for (CliCommand& c : group()) all.push_back(std::move(c));
  return all;
}

// --help prints to stdout for readers and for the man page generator; a wrong call gets the same
// text on stderr.
void print_usage(const std::vector<CliCommand>& commands, std::ostream& out = std::cerr) {
  out << "usage: sonarik-cli [options] COMMAND ARGS...\n\ncommands:\n";
  for (const CliCommand& c : commands) out << "  " << c.usage << '\n';
  out << R"(
options:
  --home DIR               program folder: settings and language files
  --lang NAME              language (the name of a .lang file)
  --decimal-mark , or .    decimal mark for decimal settings and lengths
  --yes                    answer every question with yes (otherwise: the safe answer)
  --verbose                show status lines
  --NAME VALUE             options of single commands (for example --out DIR)
  --help                   this text
  --version                the program's version
)";
}

bool parse_options(int argc, char** argv, CliOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--yes") {
      o.yes = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--json") {
      o.named.emplace_back("json", "1");  // a flag of single commands: output as JSON
    } else if (a == "--trace") {
      o.named.emplace_back("trace", "1");  // simulate: the sound events on stdout
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return false;
      const std::string value = argv[++i];
      if (a == "--home") {
        o.home = value;
      } else if (a == "--lang") {
        o.language = value;
      } else if (a == "--decimal-mark") {
        if (value != "," && value != ".") return false;
        o.decimalMark = value[0];
      } else {
        o.named.emplace_back(a.substr(2), value);
      }
    } else {
      o.arguments.push_back(a);
    }
  }
  return !o.arguments.empty();
}

}  // namespace
}  // namespace sonarik

int main(int argc, char** argv) {
  using namespace sonarik;
  const std::vector<CliCommand> commands = all_commands();
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "sonarik-cli " << SONARIK_VERSION << '\n';
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--help") {
    print_usage(commands, std::cout);
    return 0;
  }
  CliOptions options;
  if (!parse_options(argc, argv, options)) {
    print_usage(commands);
    return 2;
  }
  std::vector<std::string> args(options.arguments.begin() + 1, options.arguments.end());
  for (const CliCommand& c : commands) {
    if (c.name != options.arguments[0]) continue;
    if (args.size() < c.minArguments || args.size() > c.maxArguments) break;
    CliProgram program(options);
    const bool succeeded = c.run(program, args);
    return program.exitCode >= 0 ? program.exitCode : succeeded ? 0 : 1;
  }
  print_usage(commands);
  return 2;
}
