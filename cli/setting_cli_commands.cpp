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
#include "core/project_io.h"
#include "core/sound_setting.h"
#include "core/text.h"
#include "image/config_edit.h"
#include "sdcard/sound_conversion_offer.h"

namespace sonarik {
namespace {

constexpr int kUnknownSettingText = 1000, kUnreadableValueText = 1001, kNameABitText = 1002;

// A SETTING word resolved to what it edits. Further kinds (sound slots, say) add a resolver
// below and a way to read and write their value.
struct Setting {
  std::string word;                  // as the user wrote it
  std::optional<ControlId> control;  // a control of the configuration page
  std::optional<int> bit;            // CVnnn.b: the bit the value switches
  int cv = 0;
  std::string problem;  // why the word names nothing that can be edited
};

std::optional<int> whole_number(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "CV213", "CV5.4", or a control's own name ("txt_cv(213)", "chk_cv005(4)", "cmb_akku").
Setting resolve(const CliProgram& p, const std::string& word) {
  Setting s;
  s.word = word;
  if (istarts_with(word, "CV")) {
    const std::string rest = word.substr(2);
    const size_t dot = rest.find('.');
    std::optional<int> cv = whole_number(rest.substr(0, dot));
    if (cv) s.cv = *cv;
    if (cv && dot != std::string::npos) {
      s.bit = whole_number(rest.substr(dot + 1));
      if (s.bit &&
          (control_for_cv_bit(*cv, *s.bit, true) || control_for_cv_bit(*cv, *s.bit, false)))
        return s;
    } else if (cv) {
      if ((s.control = control_for_cv(*cv))) return s;
      if (option_for_cv_value(*cv, 0)) return s;  // an option group chosen by its value
      for (int bit = 0; bit < 10; ++bit)
        if (control_for_cv_bit(*cv, bit, true)) {
          s.problem = p.session.text(kNameABitText) + "CV" + std::to_string(*cv) + "." +
                      std::to_string(bit);
          return s;
        }
    }
  } else if (std::optional<ControlId> id = ControlId::parse(word); id && control_kind(*id)) {
    s.control = id;
    return s;
  }
  s.problem = p.session.text(kUnknownSettingText) + word;
  return s;
}

// The control and value one SETTING=VALUE edit goes through; nothing when the value cannot name
// one (a bit switched to a state no option stands for).
std::optional<std::pair<ControlId, ControlValue>> edit_of(const Setting& s,
                                                          const std::string& value) {
  if (s.control) return std::pair{*s.control, ControlValue(value)};
  if (s.bit) {
    const std::string v = to_upper_ascii(trim(value));
    const bool on = v == "1" || v == "ON" || v == "TRUE" || v == "YES";
    const bool off = v == "0" || v == "OFF" || v == "FALSE" || v == "NO";
    if (!on && !off) return std::nullopt;
    if (std::optional<ControlId> id = control_for_cv_bit(s.cv, *s.bit, true)) {
      if (control_kind(*id) != ControlKind::Option) return std::pair{*id, ControlValue(on)};
      if (on) return std::pair{*id, ControlValue(true)};
    }
    if (std::optional<ControlId> id = control_for_cv_bit(s.cv, *s.bit, false); id && off)
      return std::pair{*id, ControlValue(true)};
    return std::nullopt;
  }
  std::optional<int> number = whole_number(trim(value));
  if (!number) return std::nullopt;
  if (std::optional<ControlId> id = option_for_cv_value(s.cv, *number))
    return std::pair{*id, ControlValue(true)};
  return std::nullopt;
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
  return apply_sound_setting(p.project, p.session, *setting, convert);
}

// What `get` prints for a SOUNDnnn.FIELD word, or nothing when the word names no such field.
std::optional<std::string> sound_value(const CliProgram& p, const std::string& word) {
  std::optional<SoundSetting> setting = parse_sound_setting_name(word);
  if (!setting) return std::nullopt;
  return sound_setting_value(p.project, *setting);
}

// What `get` prints: the field's text, a box's 1 or 0, a list's row.
std::string shown_value(const CliProgram& p, const Setting& s) {
  if (!s.control && !s.bit) {
    for (int value = 0; value < 16; ++value)
      if (std::optional<ControlId> id = option_for_cv_value(s.cv, value);
          id && std::get<bool>(control_state(p.project, p.session, *id).value))
        return std::to_string(value);
    return {};
  }
  ControlId id = s.control ? *s.control : *control_for_cv_bit(s.cv, *s.bit, true);
  if (!s.control && !control_for_cv_bit(s.cv, *s.bit, true))
    id = *control_for_cv_bit(s.cv, *s.bit, false);
  const ControlState state = control_state(p.project, p.session, id);
  if (const std::string* text = std::get_if<std::string>(&state.value)) return *text;
  if (const bool* on = std::get_if<bool>(&state.value)) {
    // An option that stands for the bit being off shows the bit, not its own selection.
    const bool bitOn = s.bit && !control_for_cv_bit(s.cv, *s.bit, true) ? !*on : *on;
    return bitOn ? "1" : "0";
  }
  return std::to_string(std::get<int>(state.value));
}

std::string state_text(const ControlState& state) {
  if (const std::string* text = std::get_if<std::string>(&state.value)) return *text;
  if (const bool* on = std::get_if<bool>(&state.value)) return *on ? "1" : "0";
  return std::to_string(std::get<int>(state.value));
}

bool run_get(CliProgram& p, const std::vector<std::string>& a) {
  if (!load_project(p.project, p.session, absolute_path(a[0]))) return false;
  const bool json = !p.options.option("json").empty();
  std::string out = json ? "{" : "";
  for (size_t i = 1; i < a.size(); ++i) {
    std::optional<std::string> sound = is_sound_setting(a[i]) ? sound_value(p, a[i]) : std::nullopt;
    const Setting s = sound ? Setting() : resolve(p, a[i]);
    if (!s.problem.empty()) {
      std::cerr << s.problem << '\n';
      return false;
    }
    const std::string value = sound ? *sound : shown_value(p, s);
    if (json)
      out += (i > 1 ? "," : "") + json_quoted(a[i]) + ":" + json_quoted(value);
    else
      out += (a.size() > 2 ? a[i] + "=" : "") + value + "\n";
  }
  std::cout << out << (json ? "}\n" : "");
  return true;
}

bool run_set(CliProgram& p, const std::vector<std::string>& a) {
  const std::string path = absolute_path(a[0]);
  if (!load_project(p.project, p.session, path)) return false;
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
    if (!s.problem.empty()) {
      std::cerr << s.problem << '\n';
      return false;
    }
    std::optional<std::pair<ControlId, ControlValue>> edit = edit_of(s, value);
    if (!edit) {
      std::cerr << p.session.text(kUnreadableValueText) << a[i] << '\n';
      return false;
    }
    const EditResult result = apply_edit(p.project, p.session, edit->first, edit->second);
    if (!result.accepted) {
      // The file stays as it was: nothing is saved after a refused value.
      std::cerr << s.word << ": " << result.message << '\n';
      return false;
    }
    for (const ControlChange& change : result.changes) {
      if (change.id == edit->first) continue;
      const std::string setting = control_setting_name(change.id);
      const std::string shown = state_text(change.state);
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
  const std::string out = p.options.option("out");
  if (!save_project(p.project, p.session, out.empty() ? path : absolute_path(out))) return false;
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
      {"set", 2, kMany,
       "set PROJECT [--out OUT.qtx] SETTING=VALUE...   change settings as the window does "
       "(SETTING: CVnnn, CVnnn.b, a control name, or SOUNDnnn.FILENAME|VOLUME|MODE|DESCRIPTION; "
       "--convert converts a sound file the module cannot play); --verbose lists what the rules "
       "changed",
       run_set},
      {"get", 2, kMany, "get PROJECT SETTING...   print settings as their fields show them",
       run_get},
  };
}

}  // namespace sonarik
