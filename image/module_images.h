// The three files the module reads, written into one folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "core/file_batch.h"
#include "core/project.h"
#include "core/session.h"

namespace sonarik {

inline constexpr const char* kConfigImageName = "config.cfg";

// The three files with their names on the card, in the order they are written.
struct ModuleFiles {
  std::array<std::pair<const char*, std::string>, 3> files;
};

// Builds the three files in memory, flushing the shown sequences first as every export does. A
// failed build is reported and gives nothing.
std::optional<ModuleFiles> build_module_files(Project& project, Session& session);

// Builds the configuration image and writes config.cfg, a_seq.cfg and f_seq.cfg into `folder`
// (created when missing), replaced together so that each holds its old or its new content; a file
// that already holds its new bytes is left alone. A failed build is reported and writes no file;
// a failed write is reported. True when all three were written. The output and function
// sequences the editors show (Host::shown_sequences) are flushed first, as every export does.
bool write_module_images(Project& project, Session& session, const std::string& folder);

// The same, staged in `batch` for the caller to commit with files of its own; gives the files.
// With `firstState` the files are numbered for failure messages in steps of three per file
// (start, delete the old file, write the new one): file i (in the order above) fails with
// firstState + 3i + 2, since staging the new file is where it can fail.
std::optional<ModuleFiles> stage_module_images(Project& project, Session& session,
                                               const std::string& folder, FileBatch& batch,
                                               int firstState = 0);

}  // namespace sonarik
