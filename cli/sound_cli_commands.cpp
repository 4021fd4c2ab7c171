// Sub-commands for sound files: converting files the module cannot play, for scripts.
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "cli/cli_program.h"
#include "core/paths.h"
#include "core/text.h"
#include "sdcard/sound_file_conversion.h"

namespace sonarik {
namespace {

const char* failure_words(ConversionFailure failure) {
  switch (failure) {
    case ConversionFailure::CannotRead:
      return "cannot be read as a sound file";
    case ConversionFailure::Exists:
      return "the converted file's name was taken meanwhile; nothing was overwritten";
    default:
      return "the converted file cannot be written";
  }
}

// --rate, --bits and --mono; a rate or width the module cannot play is refused.
std::optional<PlayableFormat> format_option(const CliProgram& p) {
  PlayableFormat format;
  const std::string rate = p.options.option("rate");
  const std::string bits = p.options.option("bits");
  if (!rate.empty()) format.rate = static_cast<int>(number_rule(rate));
  if (!bits.empty()) format.bits = static_cast<int>(number_rule(bits));
  if (!is_playable_rate(format.rate) || !is_playable_bits(format.bits)) {
    std::cerr << "convert-sound: --rate takes 44100 or 22050, --bits 16 or 8\n";
    return std::nullopt;
  }
  format.mono = p.options.option("mono") == "1";
  return format;
}

// One line per file; a file that fails is named and the others go on.
bool convert_sounds(CliProgram& p, const std::vector<std::string>& inputs) {
  const std::string outDir = p.options.option("out-dir");
  if (outDir.empty()) {
    std::cerr << "convert-sound: --out-dir DIR is missing\n";
    return false;
  }
  const auto format = format_option(p);
  if (!format) return false;
  const std::string folder = absolute_path(outDir);
  bool all = true;
  for (const std::string& input : inputs) {
    const std::string source = absolute_path(input);
    const std::string target = converted_file_path(source, folder, *format);
    const SoundFileConversion result = convert_sound_file(source, target, *format);
    if (!result.ok()) {
      std::cerr << "convert-sound: " << input << ": " << failure_words(result.failure)
                << (result.detail.empty() ? "" : " (" + result.detail + ")") << '\n';
      all = false;
      continue;
    }
    std::cout << input << ": " << describe_format(result.source) << " -> " << target << ": "
              << describe_format(result.written) << ", clipped "
              << format_fixed(result.clipped_share() * 100, 2, '.') << " %\n";
  }
  return all;
}

}  // namespace

std::vector<CliCommand> sound_cli_commands() {
  return {
      {"convert-sound",
       1,
       std::numeric_limits<size_t>::max(),
       "convert-sound IN... --out-dir DIR [--rate 22050|44100] [--bits 8|16] [--mono]  "
       "convert sound files into WAV files the module plays",
       [](CliProgram& p, const auto& a) { return convert_sounds(p, a); },
       {"out-dir", "rate", "bits", "mono"}},
  };
}

}  // namespace sonarik
