// Sub-commands for sound files: converting files the module cannot play, and what the project's
// sounds sound like on the module, for scripts.
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "cli/cli_program.h"
#include "cli/json_text.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/text.h"
#include "sdcard/sound_file_conversion.h"
#include "sdcard/sound_levels.h"
#include "sdcard/sound_measure_cache.h"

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

// One used slot's figures; a figure a sound does not have is missing, not zero.
struct SlotFigures {
  int slot = 0;
  std::string file;
  int volume = 0;
  const SoundMeasurement* m = nullptr;  // null: the module cannot play the file
  bool loops = false;
  std::optional<int> suggestedVolume;
};

std::string fixed(double value, int decimals) {
  return format_fixed(value, decimals, '.');
}

std::string json_number(std::optional<double> value, int decimals) {
  return value ? fixed(*value, decimals) : "null";
}

std::optional<double> peak_of(const SoundMeasurement& m) {
  return m.peak > 0 ? std::optional(m.peak_dbfs()) : std::nullopt;
}

void print_sounds_json(const std::vector<SlotFigures>& slots) {
  std::string out = "[";
  for (const SlotFigures& f : slots) {
    out += std::string(out.size() > 1 ? "," : "") + "{\"slot\":" + std::to_string(f.slot) +
           ",\"file\":" + json_quoted(f.file) + ",\"volume\":" + std::to_string(f.volume) +
           ",\"measured\":" + (f.m ? "true" : "false");
    if (f.m) {
      out += ",\"seconds\":" + fixed(f.m->seconds(), 3) +
             ",\"peakDbfs\":" + json_number(peak_of(*f.m), 2) +
             ",\"loudnessLufs\":" + json_number(f.m->loudness_at(f.volume), 2) +
             ",\"clippedPercent\":" + fixed(f.m->clipped_percent(f.volume), 3) +
             ",\"loops\":" + (f.loops ? "true" : "false") + ",\"seam\":" +
             json_number(f.loops ? std::optional(f.m->seam.ratio()) : std::nullopt, 2) +
             ",\"seamClicks\":" + (f.loops && seam_clicks(*f.m) ? "true" : "false") +
             ",\"suggestedVolume\":" +
             (f.suggestedVolume ? std::to_string(*f.suggestedVolume) : "null");
    }
    out += "}";
  }
  std::cout << out << "]\n";
}

void print_sounds_text(const std::vector<SlotFigures>& slots) {
  const auto or_dash = [](std::optional<double> value, int decimals) {
    return value ? fixed(*value, decimals) : std::string("-");
  };
  std::cout
      << "slot\tseconds\tpeak dBFS\tloudness LUFS at volume\tvolume\tclipped %\tloop seam\tfile\n";
  for (const SlotFigures& f : slots) {
    std::cout << f.slot << '\t';
    if (!f.m) {
      std::cout << "cannot be measured\t\t\t\t\t\t" << f.file << '\n';
      continue;
    }
    std::string seam = "-";
    if (f.loops) seam = fixed(f.m->seam.ratio(), 1) + (seam_clicks(*f.m) ? " clicks" : "");
    std::cout << fixed(f.m->seconds(), 3) << '\t' << or_dash(peak_of(*f.m), 1) << '\t'
              << or_dash(f.m->loudness_at(f.volume), 1) << '\t' << f.volume
              << (f.suggestedVolume ? " (suggested " + std::to_string(*f.suggestedVolume) + ")"
                                    : "")
              << '\t' << fixed(f.m->clipped_percent(f.volume), 2) << '\t' << seam << '\t' << f.file
              << '\n';
  }
}

bool list_sounds(CliProgram& p, const std::string& projectPath) {
  // The files are kept as the project names them: one that cannot be measured is listed so.
  if (!load_project(p.project, p.session, absolute_path(projectPath), false)) return false;
  const SlotMeasurements sounds = measure_slots(p.project, sound_measure_cache());
  std::vector<SlotFigures> slots;
  for (int n = 1; n <= kSlotCount; ++n) {
    const SoundSlot& slot = p.project.slot(n);
    if (!slot.in_use()) continue;
    slots.push_back({n, slot.fileName, slot.volume, sounds[static_cast<size_t>(n)].get(),
                     slot_loops(p.project, n), suggested_volume(p.project, sounds, n)});
  }
  if (!p.options.option("json").empty())
    print_sounds_json(slots);
  else
    print_sounds_text(slots);
  return true;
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
      {"sounds",
       1,
       1,
       "sounds PROJECT [--json]   every used slot's length, peak, loudness, clipping and loop "
       "seam",
       [](CliProgram& p, const auto& a) { return list_sounds(p, a[0]); },
       {"json"}},
  };
}

}  // namespace sonarik
