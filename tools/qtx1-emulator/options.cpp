#include "tools/qtx1-emulator/options.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>

namespace sonarik::emulator {
namespace {

constexpr std::size_t kVersionLength = 6;
constexpr std::size_t kKeyLength = 5;

// Each option with the text --help shows; a handler returns an error text or nothing.
struct OptionSpec {
  std::string_view name;
  std::string_view argument;  // empty for a flag
  std::string_view help;
  std::function<std::optional<std::string>(Options&, const std::string&)> apply;
};

std::optional<std::string> exact_length(std::string& field, const std::string& value,
                                        std::size_t length, std::string_view what) {
  if (value.size() != length)
    return std::string(what) + " must have " + std::to_string(length) + " characters";
  field = value;
  return std::nullopt;
}

const std::vector<OptionSpec>& option_specs() {
  static const std::vector<OptionSpec> known_options = {
      {"--card", "DIR", "folder used as the module's SD card (default: a fresh temporary folder)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.card = v;
         return std::nullopt;
       }},
      {"--version", "TEXT", "6-character version text at bytes 7..12 of the identification",
       [](Options& o, const std::string& v) {
         return exact_length(o.version, v, kVersionLength, "--version");
       }},
      {"--firmware-key", "KEY",
       "5-character firmware key at byte 8 and bytes 10..13 (wins where it overlaps the version)",
       [](Options& o, const std::string& v) {
         return exact_length(o.firmwareKey, v, kKeyLength, "--firmware-key");
       }},
      {"--ident", "TEXT", "answer identification with exactly this text (a foreign device)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.ident = v;
         return std::nullopt;
       }},
      {"--diagnosis", "FILE", "serve diagnosis frames from a recording of 256-byte records",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.diagnosisFile = v;
         return std::nullopt;
       }},
      {"--fault", "FAULT", "inject a fault (repeatable, see below)",
       [](Options& o, const std::string& v) { return o.faults.add(v); }},
      {"--no-wire-time", "", "answer at once instead of taking 10 bits per byte at the line speed",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.wireTime = false;
         return std::nullopt;
       }},
      {"--log", "FILE", "append one line per frame and exchange to FILE",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.logFile = v;
         return std::nullopt;
       }},
  };
  return known_options;
}

constexpr std::string_view kFaultHelp = R"(
Faults (CMD in hex, e.g. 0x06; append ":once" to apply a fault only the first time):
  no-reply:CMD            no reply to the command
  wrong-reply:CMD         a reply whose first byte is not the command code
  short-reply:CMD         a reply one byte shorter than the program waits for
  refuse-header           answer the header of a file sent to the module with 0x00
  no-header-reply:CMD     no answer to the header of a 0x06 or 0x07 exchange
  lose-ack:K              no acknowledgement after block K (from 1) of a file sent to the module
  lose-block:K            block K (from 1) of a fetched file is not sent
  missing-file:NAME       a fetch of NAME answers "not found"
  corrupt-readback:NAME   one byte of NAME is flipped when it is fetched

The first line on stdout is the device path to open; the emulator serves until SIGTERM or
SIGINT. Exit code 0, or 3 when a protocol or line-speed violation was seen (each is also
printed on stderr), 2 for a bad command line, 1 when the emulator could not run.
)";

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine result;
  for (std::size_t i = 0; i < arguments.size() && result.error.empty(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    if (auto equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name == "--help" || name == "-h") {
      result.help = true;
      continue;
    }
    const auto& known_options = option_specs();
    auto option = std::find_if(known_options.begin(), known_options.end(),
                               [&](const OptionSpec& s) { return s.name == name; });
    if (option == known_options.end()) {
      result.error = "unknown option " + arguments[i];
      continue;
    }
    if (!option->argument.empty() && !value) {
      if (i + 1 >= arguments.size()) {
        result.error = name + " needs " + std::string(option->argument);
        continue;
      }
      value = arguments[++i];
    }
    if (auto error = option->apply(result.options, value.value_or(""))) result.error = *error;
  }
  return result;
}

std::string help_text() {
  std::string text =
      "Usage: qtx1-emulator [OPTIONS]\n"
      "A QTX-1 module on a pseudo-terminal, for trying the cable functions without a module.\n\n"
      "Options:\n";
  for (const auto& option : option_specs()) {
    std::string left = "  " + std::string(option.name);
    if (!option.argument.empty()) left += " " + std::string(option.argument);
    left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
    text += left + std::string(option.help) + "\n";
  }
  text += "  --help                show this text\n";
  return text + std::string(kFaultHelp);
}

}  // namespace sonarik::emulator
