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
#include "core/text.h"
#include "image/config_edit.h"
#include "image/setting_names.h"

namespace sonarik {
namespace {

constexpr int kUnreadableValueText = 1001;

// A SETTING word and what it names. Further kinds (sound slots, say) resolve their own words
// before the module settings are tried.
struct Setting {
  std::string word;  // as the user wrote it
  NamedSetting named;
};

Setting resolve(const CliProgram& p, const std::string& word) {
  return {word, parse_setting_name(p.texts, word)};
}

bool run_get(CliProgram& p, const std::vector<std::string>& a) {
  if (!load_project(p.project, p.session, absolute_path(a[0]))) return false;
  const bool json = !p.options.option("json").empty();
  std::string out = json ? "{" : "";
  for (size_t i = 1; i < a.size(); ++i) {
    const Setting s = resolve(p, a[i]);
    if (!s.named.problem.empty()) {
      std::cerr << s.named.problem << '\n';
      return false;
    }
    const std::string value = setting_value_text(p.project, p.session, s.named);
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
       "(SETTING: CVnnn, CVnnn.b, or a control name); --verbose lists what the rules changed",
       run_set},
      {"get", 2, kMany, "get PROJECT SETTING...   print settings as their fields show them",
       run_get},
  };
}

}  // namespace sonarik
