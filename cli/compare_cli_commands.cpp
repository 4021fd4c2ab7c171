// `compare`: what differs between a project and a card or the module on the cable. Read only:
// nothing is written to the card or the module. Exit code 0 in sync, 1 different, 2 failed.
#include <iostream>
#include <string>

#include "cli/cable_cli.h"
#include "cli/cli_program.h"
#include "cli/json_text.h"
#include "core/project_io.h"
#include "link/cable_file_reader.h"
#include "sdcard/module_compare.h"

namespace sonarik {
namespace {

constexpr int kInSyncExit = 0;
constexpr int kDifferentExit = 1;
constexpr int kFailedExit = 2;

const char* kind_key(DifferenceKind kind) {
  static const char* const keys[] = {"setting", "sound", "outputSequence", "functionSequence",
                                     "file"};
  return keys[static_cast<int>(kind)];
}

void print_json(const ModuleComparison& c) {
  std::string out =
      std::string("{\"inSync\":") + (c.in_sync() ? "true" : "false") + ",\"differences\":[";
  for (size_t i = 0; i < c.differences.size(); ++i) {
    const ModuleDifference& d = c.differences[i];
    out += std::string(i ? "," : "") + "{\"kind\":\"" + kind_key(d.kind) +
           "\",\"number\":" + std::to_string(d.number) + ",\"meaning\":" + json_quoted(d.meaning);
    // "project" and "module" stay the bytes; the texts are what the control shows.
    if (d.kind == DifferenceKind::Setting)
      out += ",\"project\":" + std::to_string(d.projectByte) +
             ",\"module\":" + std::to_string(d.moduleByte) +
             ",\"caption\":" + json_quoted(d.caption) + ",\"setting\":" + json_quoted(d.setting) +
             ",\"projectValue\":" + json_quoted(d.projectValue) +
             ",\"moduleValue\":" + json_quoted(d.moduleValue);
    else
      out += ",\"state\":" + json_quoted(d.state);
    out += "}";
  }
  std::cout << out << "]}\n";
}

void print_comparison(const CliProgram& p, const ModuleComparison& c) {
  if (!p.options.option("json").empty()) return print_json(c);
  if (c.in_sync()) std::cout << in_sync_text(p.session) << '\n';
  for (const ModuleDifference& d : c.differences)
    std::cout << difference_text(d, p.session) << '\n';
}

// A fetch that fails ends the comparison as failed (the reader throws); a module that answers
// it has no such file lacks it, so an empty module differs in every file.
ModuleComparison compare_over_cable(CliProgram& p) {
  ModuleComparison result;
  result.failed = true;
  with_cable(p, [&](CableLink& link) {
    ScratchFolder scratch;
    int fetched = 0;
    // The sound list tells changed sounds quickly; --raw-sounds fetches the rest to be sure.
    const SoundComparison sounds = p.options.option("raw-sounds").empty()
                                       ? SoundComparison::SoundList
                                       : SoundComparison::SoundListAndRawFiles;
    result = compare_with_module(p.project, p.session, cable_file_reader(link, scratch, fetched),
                                 sounds);
  });
  return result;
}

bool run_compare(CliProgram& p, const std::string& projectPath) {
  p.exitCode = kFailedExit;
  const std::string card = p.options.option("card");
  const std::string device = p.options.option("device");
  if (card.empty() == device.empty()) {
    std::cerr << "compare: name either --card DIR or --device PATH\n";
    return false;
  }
  if (!load_project(p.project, p.session, absolute_path(projectPath))) return false;
  const ModuleComparison result =
      card.empty()
          ? compare_over_cable(p)
          // A card's sound list and file sizes tell what is unchanged; --raw-sounds reads all.
          : compare_with_card(p.project, p.session, absolute_path(card),
                              !p.options.option("raw-sounds").empty());
  if (result.failed) return false;
  print_comparison(p, result);
  p.exitCode = result.in_sync() ? kInSyncExit : kDifferentExit;
  return true;
}

}  // namespace

std::vector<CliCommand> compare_cli_commands() {
  return {
      {"compare", 1, 1,
       "compare PROJECT --card DIR | --device PATH [--raw-sounds] [--json]  list what differs "
       "(read only); exit 0 in sync, 1 different, 2 failed",
       [](CliProgram& p, const auto& a) { return run_compare(p, a[0]); },
       cable_options({"card", "raw-sounds", "json"})},
  };
}

}  // namespace sonarik
