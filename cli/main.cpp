// sonarik-cli: the program's jobs without a window, for scripts and for checking files.
#include <algorithm>
#include <exception>
#include <iostream>
#include <ostream>
#include <streambuf>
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
        simulate_cli_commands, print_cli_commands, sound_cli_commands, check_cli_commands,
        compare_cli_commands})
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

// Options of single commands that take no value: output as JSON, convert to mono, convert a
// sound file the module cannot play, compare the raw sounds over the cable too.
bool is_command_flag(const std::string& a) {
  for (const char* flag : {"--json", "--verify", "--trace", "--mono", "--convert", "--raw-sounds"})
    if (a == flag) return true;
  return false;
}

bool parse_options(int argc, char** argv, CliOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--yes") {
      o.yes = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (is_command_flag(a)) {
      o.named.emplace_back(a.substr(2), "1");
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

// Passes everything on to the real stderr and notes whether anything was written, so a failed
// command that has not said why can still be told apart from one that has.
class NotingBuffer : public std::streambuf {
 public:
  explicit NotingBuffer(std::streambuf* target) : target_(target) {}
  bool written() const { return written_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    written_ = true;
    return target_->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    written_ = written_ || n > 0;
    return target_->sputn(s, n);
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  bool written_ = false;
};

// Runs the command; a failure always leaves a reason on stderr, and nothing thrown ends the
// program without a word.
int run_command(const CliCommand& c, const CliOptions& options,
                const std::vector<std::string>& args) {
  NotingBuffer noting(std::cerr.rdbuf());
  std::streambuf* const original = std::cerr.rdbuf(&noting);
  int exitCode = 1;
  std::string lastStatus;
  bool succeeded = false;
  try {
    CliProgram program(options);
    succeeded = c.run(program, args);
    exitCode = program.exitCode >= 0 ? program.exitCode : succeeded ? 0 : 1;
    lastStatus = program.host.last_status();
  } catch (const std::bad_alloc&) {
    std::cerr << "error: " << c.name << ": not enough memory\n";
  } catch (const std::exception& e) {
    std::cerr << "error: " << c.name << ": " << e.what() << '\n';
  }
  const bool saidSomething = noting.written();
  std::cerr.rdbuf(original);
  // A command that did its work may still answer with its exit code (compare: "different");
  // that is a result, not a failure to explain.
  if (!succeeded && exitCode != 0 && !saidSomething)
    std::cerr << "error: " << c.name << ": "
              << (lastStatus.empty() ? std::string("failed") : lastStatus) << '\n';
  return exitCode;
}

// A misspelt or foreign option must stop the command before it touches anything: taken as
// unknown and ignored, `--output copy.qtx` would let `set` change the original in place.
bool options_known(const CliCommand& c, const CliOptions& options) {
  for (const auto& [name, value] : options.named) {
    if (std::find(c.options.begin(), c.options.end(), name) != c.options.end()) continue;
    std::cerr << "sonarik-cli: " << c.name << " does not take --" << name << "\nusage: sonarik-cli "
              << c.usage << '\n';
    return false;
  }
  return true;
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
    if (!options_known(c, options)) return 2;
    return run_command(c, options, args);
  }
  print_usage(commands);
  return 2;
}
