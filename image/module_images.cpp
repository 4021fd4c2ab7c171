#include "image/module_images.h"

#include <filesystem>

#include "core/file_failure.h"
#include "core/paths.h"
#include "image/config_image.h"
#include "image/sequence_images.h"

namespace sonarik {

std::optional<ModuleFiles> build_module_files(Project& project, Session& session) {
  const ShownSequences shown = session.host.shown_sequences();
  flush_shown_sequences(project, shown.output, shown.function);
  CvStore store{};
  if (const auto failure = build_config_image(project, session, store)) {
    session.host.message(MessageIcon::Critical, "", image_failure_text(*failure));
    return std::nullopt;
  }
  ModuleFiles files;
  files.files[0] = {kConfigImageName,
                    std::string(reinterpret_cast<const char*>(store.data()), store.size())};
  files.files[1] = {kOutputSequenceImageName, output_sequence_image_bytes(project)};
  files.files[2] = {kFunctionSequenceImageName, function_sequence_image_bytes(project)};
  return files;
}

std::optional<ModuleFiles> stage_module_images(Project& project, Session& session,
                                               const std::string& folder, FileBatch& batch,
                                               int firstState) {
  auto files = build_module_files(project, session);
  if (!files) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(native_path(folder), error);
  const std::filesystem::path base = native_path(folder);
  int state = firstState;
  for (const auto& [name, bytes] : files->files) {
    if (error) break;
    if (firstState != 0) session.ops.progressState = state + 2;
    state += 3;
    error = batch.stage_bytes((base / name).string(), bytes);
  }
  if (error) {
    report_file_failure(session, error);
    return std::nullopt;
  }
  return files;
}

bool write_module_images(Project& project, Session& session, const std::string& folder) {
  FileBatch batch;
  if (!stage_module_images(project, session, folder, batch)) return false;
  if (const std::error_code error = batch.commit()) {
    report_file_failure(session, error);
    return false;
  }
  return true;
}

}  // namespace sonarik
