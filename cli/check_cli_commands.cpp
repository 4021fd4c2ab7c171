// `check`: what would go wrong on the model, before a card is written or a project is sent.
#include <iostream>
#include <string>

#include "cli/cli_program.h"
#include "cli/json_text.h"
#include "core/project_io.h"
#include "sdcard/project_check.h"

namespace sonarik {
namespace {

constexpr int kNoFindings = 1510;

const char* severity_key(Severity severity) {
  static const char* const keys[] = {"error", "warning", "note"};
  return keys[static_cast<int>(severity)];
}

void print_json(const std::vector<Finding>& findings) {
  std::string out = "[";
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    out += std::string(i ? "," : "") + "{\"severity\":\"" + severity_key(f.severity) +
           "\",\"message\":" + json_quoted(f.message);
    if (f.slot > 0) out += ",\"slot\":" + std::to_string(f.slot);
    if (f.cv >= 0) out += ",\"cv\":" + std::to_string(f.cv);
    out += "}";
  }
  std::cout << out << "]\n";
}

void print_text(const std::vector<Finding>& findings, const Session& session) {
  if (findings.empty()) std::cout << session.text(kNoFindings) << '\n';
  for (const Finding& f : findings) {
    const std::string place = finding_place(f, session);
    std::cout << severity_word(f.severity, session) << ": " << (place.empty() ? "" : place + ": ")
              << f.message << '\n';
  }
}

bool run_check(CliProgram& p, const std::string& projectPath) {
  // The sound files are left as the project names them, so a missing one is reported here
  // rather than dropped by the load.
  if (!load_project(p.project, p.session, absolute_path(projectPath), false)) return false;
  const std::vector<Finding> findings = check_project(p.project, p.session);
  if (!p.options.option("json").empty())
    print_json(findings);
  else
    print_text(findings, p.session);
  return !has_error(findings);
}

}  // namespace

std::vector<CliCommand> check_cli_commands() {
  return {
      {"check",
       1,
       1,
       "check PROJECT [--json]    list what would go wrong on the model; exit 1 on an error",
       [](CliProgram& p, const auto& a) { return run_check(p, a[0]); },
       {"json"}},
  };
}

}  // namespace sonarik
