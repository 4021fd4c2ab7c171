#include "image/module_images.h"

#include <filesystem>
#include <string_view>

#include "core/atomic_file.h"
#include "core/file_failure.h"
#include "core/paths.h"
#include "image/config_image.h"
#include "image/sequence_images.h"

namespace sonarik {

bool write_module_images(Project& project, Session& session, const std::string& folder) {
  const ShownSequences shown = session.host.shown_sequences();
  flush_shown_sequences(project, shown.output, shown.function);
  CvStore store{};
  if (const auto failure = build_config_image(project, session, store)) {
    session.host.message(MessageIcon::Critical, "", image_failure_text(*failure));
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(native_path(folder), error);
  if (error) {
    report_file_failure(session, error);
    return false;
  }
  const std::string outputSequences = output_sequence_image_bytes(project);
  const std::string functionSequences = function_sequence_image_bytes(project);
  const std::pair<const char*, std::string_view> files[] = {
      {kConfigImageName, {reinterpret_cast<const char*>(store.data()), store.size()}},
      {kOutputSequenceImageName, outputSequences},
      {kFunctionSequenceImageName, functionSequences},
  };
  const std::filesystem::path base = native_path(folder);
  for (const auto& [name, bytes] : files) {
    error = write_file_atomically((base / name).string(), bytes);
    if (error) {
      report_file_failure(session, error);
      return false;
    }
  }
  return true;
}

}  // namespace sonarik
