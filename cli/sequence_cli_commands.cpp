// Sub-commands on the sequence text files of a project.
#include <iostream>
#include <optional>

#include "cli/cli_program.h"
#include "core/project_io.h"
#include "image/sequence_files.h"

namespace sonarik {
namespace {

struct SequenceChoice {
  SequenceKind kind;
  int index;
};

// --kind and --index, checked against the kind's number of sequences.
std::optional<SequenceChoice> sequence_choice(const CliOptions& options) {
  const std::string kindName = options.option("kind");
  const std::optional<SequenceKind> kind = sequence_kind_named(kindName);
  if (!kind) {
    std::cerr << "seq: --kind must be output, function or servo\n";
    return std::nullopt;
  }
  const std::string indexText = options.option("index");
  const int count = sequence_count(*kind);
  int index = 0;
  try {
    size_t used = 0;
    index = std::stoi(indexText, &used);
    if (used != indexText.size()) index = 0;
  } catch (const std::exception&) {
    index = 0;
  }
  if (index < 1 || index > count) {
    std::cerr << "seq: --index must be 1 to " << count << " for " << kindName << " sequences\n";
    return std::nullopt;
  }
  return SequenceChoice{*kind, index};
}

bool run_sequence_command(CliProgram& p, const std::vector<std::string>& a) {
  const std::string& action = a[0];
  if (action != "export" && action != "import") {
    std::cerr << "seq: the first word must be export or import\n";
    return false;
  }
  const std::optional<SequenceChoice> choice = sequence_choice(p.options);
  if (!choice) return false;
  const std::string project = absolute_path(a[1]);
  const std::string file = absolute_path(a[2]);
  const std::string out = p.options.option("out");
  if (action == "export") {
    if (!out.empty()) {
      std::cerr << "seq: --out belongs to seq import\n";
      return false;
    }
    return output_is_not_input(file, {project}, "seq") &&
           load_project(p.project, p.session, project) &&
           export_sequence_file(p.project, p.session, choice->kind, choice->index, file);
  }
  const std::string target = out.empty() ? project : absolute_path(out);
  const auto lock = lock_for_writing(target, "seq");
  return lock && output_is_not_input(target, {file}, "seq") &&
         load_project_to_save(p, project, "seq") &&
         import_sequence_file(p.project, p.session, choice->kind, choice->index, file) &&
         save_project(p.project, p.session, target);
}

}  // namespace

std::vector<CliCommand> sequence_cli_commands() {
  return {
      {"seq",
       3,
       3,
       "seq export|import PROJECT --kind output|function|servo --index N FILE [--out PROJECT2]"
       "   write a sequence file, or read one into the project and save it",
       run_sequence_command,
       {"kind", "index", "out"}},
  };
}

}  // namespace sonarik
