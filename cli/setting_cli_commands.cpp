// `set` and `get`: module settings edited from the command line through exactly the window's
// edit path, so a value the window refuses is refused here too and every rule runs.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_program.h"
#include "cli/json_text.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/program_folders.h"
#include "core/project_io.h"
#include "core/sound_setting.h"
#include "core/text.h"
#include "core/window_claim.h"
#include "image/config_edit.h"
#include "image/setting_names.h"
#include "sdcard/sound_conversion_offer.h"
#include "sdcard/wav_to_raw.h"

namespace sonarik {
namespace {

constexpr int kUnknownSettingText = 1000, kUnreadableValueText = 1001;

// A SETTING word and what it names. Further kinds (sound slots, say) resolve their own words
// before the module settings are tried.
struct Setting {
  std::string word;  // as the user wrote it
  NamedSetting named;
};

Setting resolve(const CliProgram& p, const std::string& word) {
  return {word, parse_setting_name(p.texts, word)};
}

// SOUNDnnn.FIELD=VALUE goes through the sound list's own rules. A file is named from the working
// folder; with --convert one the module cannot play is converted first, as the window offers.
bool set_sound(CliProgram& p, const std::string& text) {
  std::optional<SoundSetting> setting = parse_sound_setting(text);
  if (!setting) {
    std::cerr << p.session.text(kUnknownSettingText) << text.substr(0, text.find('=')) << '\n';
    return false;
  }
  if (setting->field == SoundField::FileName && !setting->value.empty())
    setting->value = absolute_path(setting->value);
  SoundFileConverter convert;
  if (p.options.option("convert") == "1")
    convert = [&p](const std::string& path) -> std::optional<std::string> {
      if (!offers_conversion(path, p.session)) return path;
      std::optional<ConvertedSound> converted = convert_for_slot(path, p.session);
      if (!converted) return std::nullopt;
      std::cerr << converted->status << '\n';
      return converted->path;
    };
  if (!apply_sound_setting(p.project, p.session, *setting, convert)) return false;
  if (setting->field != SoundField::FileName || setting->value.empty()) return true;
  // The slot's check reads the header only; the card writer and `check` also refuse a file whose
  // data ends before its header says. Nothing is saved for a sound no card would get.
  const SoundSlot& slot = p.project.slot(setting->slot);
  const WavToRaw measured =
      measure_wav_conversion(native_path(slot.fileName), slot.volume, slot.fileName, p.session);
  if (measured.ok()) return true;
  std::cerr << "set: " << (measured.refusal ? measured.refusal->text : measured.error.message())
            << '\n';
  return false;
}

// What `get` prints for a SOUNDnnn.FIELD word, or nothing when the word names no such field.
std::optional<std::string> sound_value(const CliProgram& p, const std::string& word) {
  std::optional<SoundSetting> setting = parse_sound_setting_name(word);
  if (!setting) return std::nullopt;
  return sound_setting_value(p.project, *setting);
}

bool run_get(CliProgram& p, const std::vector<std::string>& a) {
  if (!load_project(p.project, p.session, absolute_path(a[0]))) return false;
  const bool json = !p.options.option("json").empty();
  std::string out = json ? "{" : "";
  for (size_t i = 1; i < a.size(); ++i) {
    std::optional<std::string> sound = is_sound_setting(a[i]) ? sound_value(p, a[i]) : std::nullopt;
    const Setting s = sound ? Setting() : resolve(p, a[i]);
    std::optional<std::string> value = sound;
    if (!value && s.named.problem.empty())
      value = setting_value_text(p.project, p.session, s.named);
    // A key no control shows still has its value in the file.
    if (!value) value = stored_setting_text(p.project, s.named, p.session.host.decimal_mark());
    if (!value) {
      std::cerr << s.named.problem << '\n';
      return false;
    }
    if (json)
      out += (i > 1 ? "," : "") + json_quoted(a[i]) + ":" + json_quoted(*value);
    else
      out += (a.size() > 2 ? a[i] + "=" : "") + *value + "\n";
  }
  std::cout << out << (json ? "}\n" : "");
  return true;
}

bool run_set(CliProgram& p, const std::vector<std::string>& a) {
  const std::string path = absolute_path(a[0]);
  const std::string out = p.options.option("out");
  const std::string target = out.empty() ? path : absolute_path(out);
  const auto lock = lock_for_writing(target, "set");
  if (!lock || !load_project_to_save(p, path, "set")) return false;
  const bool json = !p.options.option("json").empty();
  std::string changes;
  int changeCount = 0;
  for (size_t i = 1; i < a.size(); ++i) {
    const size_t equals = a[i].find('=');
    if (equals == std::string::npos) {
      std::cerr << "set: write SETTING=VALUE, not " << a[i] << '\n';
      return false;
    }
    if (is_sound_setting(a[i])) {
      if (!set_sound(p, a[i])) return false;  // the file stays as it was
      continue;
    }
    const Setting s = resolve(p, a[i].substr(0, equals));
    const std::string value = a[i].substr(equals + 1);
    if (!s.named.problem.empty()) {
      std::cerr << s.named.problem << '\n';
      return false;
    }
    std::optional<std::pair<ControlId, ControlValue>> edit = setting_edit(s.named, value);
    if (!edit) {
      std::cerr << p.session.text(kUnreadableValueText) << a[i] << '\n';
      return false;
    }
    const EditResult result = apply_edit(p.project, p.session, edit->first, edit->second);
    if (!result.accepted) {
      // The file stays as it was: nothing is saved after a refused value.
      std::cerr << s.word << ": " << result.message << '\n';
      if (json)
        std::cout << "{\"accepted\":false,\"setting\":" << json_quoted(s.word)
                  << ",\"message\":" << json_quoted(result.message) << "}\n";
      return false;
    }
    for (const ControlChange& change : result.changes) {
      if (change.id == edit->first) continue;
      const std::string setting = control_setting_name(change.id);
      const std::string shown = control_value_text(change.state);
      if (json) {
        changes += std::string(changeCount++ ? "," : "") +
                   "{\"control\":" + json_quoted(change.id.text()) +
                   ",\"setting\":" + json_quoted(setting) +
                   (change.valueChanged && !setting.empty() ? ",\"value\":" + json_quoted(shown)
                                                            : std::string()) +
                   ",\"enabled\":" + (change.state.enabled ? "true" : "false") +
                   ",\"visible\":" + (change.state.visible ? "true" : "false") + "}";
      } else if (p.options.verbose && change.valueChanged && !setting.empty()) {
        // Further settings the rules changed, in the form `set` takes them.
        changes += setting + "=" + shown + "   (" + change.id.text() + ")\n";
      }
    }
  }
  if (!save_project(p.project, p.session, target)) return false;
  // The window sees the new file and offers to reload it; its unsaved edits are its own.
  if (open_in_window(target, runtime_folder_for_run(p.options.home)))
    std::cerr << "set: note: " << target
              << " is open in a Sonarik window, which now offers to reload it\n";
  if (json)
    std::cout << "{\"accepted\":true,\"changes\":[" << changes << "]}\n";
  else
    std::cout << changes;
  return true;
}

}  // namespace

std::vector<CliCommand> setting_cli_commands() {
  constexpr size_t kMany = 10000;
  return {
      {"set",
       2,
       kMany,
       "set PROJECT [--out OUT.qtx] SETTING=VALUE...   change settings as the window does "
       "(SETTING: CVnnn, CVnnn.b, a control name, or SOUNDnnn.FILENAME|VOLUME|MODE|DESCRIPTION; "
       "--convert converts a sound file the module cannot play); --verbose lists what the rules "
       "changed",
       run_set,
       {"out", "convert", "json"}},
      {"get",
       2,
       kMany,
       "get PROJECT SETTING...   print settings as their fields show them (a key no field shows, "
       "or a bit of it, as the project file stores it)",
       run_get,
       {"json"}},
  };
}

}  // namespace sonarik
