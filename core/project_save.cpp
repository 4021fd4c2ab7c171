// The save operation. The project reaches its file through a temporary file in the target folder
// that is renamed over the target, so a crash or a full disk never leaves a half-written project
// and a failed save keeps the previous file.
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/atomic_file.h"
#include "core/codepage.h"
#include "core/file_failure.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/project_state.h"
#include "core/volume_info.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

// The folder must take a new file: a probe file is created and deleted, and a folder on the
// volume labelled "USB-STICK" (the module's own card reader) is refused.
bool target_folder_accepted(const std::string& folder) {
  const std::string probe = folder + "test.tst";
  {
    std::ofstream file(probe, std::ios::binary);
    if (!file) return false;
  }
  std::error_code error;
  if (!fs::remove(probe, error) || error) return false;
  return volume_label(folder) != "USB-STICK";
}

struct Failure {
  std::error_code error;
};

// Copies the sounds that lie outside the target folder into it, after asking.
void gather_sounds(Project& project, Session& session, const std::string& folder) {
  session.ops.progressState = 1;
  std::vector<int> outside;
  for (int n = 1; n <= kSlotCount; ++n) {
    const std::string& name = project.slot(n).fileName;
    if (!name.empty() && native_path(folder_part(name)) != native_path(folder))
      outside.push_back(n);
  }
  session.ops.progressState = 2;
  if (outside.empty()) return;
  const std::string question =
      session.text(308) + "\n\n" + session.text(309) + folder + session.text(310);
  if (session.host.message(MessageIcon::Question, session.text(306), question,
                           MessageButtons::YesNo) != Answer::Yes)
    return;
  for (int n : outside) {
    SoundSlot& slot = project.slot(n);
    const std::string copy = folder + file_name_part(slot.fileName);
    std::error_code error;
    fs::copy_file(native_path(slot.fileName), copy, fs::copy_options::overwrite_existing, error);
    if (error) throw Failure{error};
    slot.fileName = copy;
  }
  project.projectFolder = folder;
  session.host.refresh_project_view();
}

}  // namespace

bool save_project(Project& project, Session& session, const std::string& targetPath,
                  SaveMode mode) {
  Host& host = session.host;
  const bool interactive = mode == SaveMode::Interactive;
  const std::string target = native_path(targetPath);
  const std::string folder = folder_part(target).empty() ? "./" : folder_part(target);
  if (interactive) host.commit_pending_edits();
  if (!target_folder_accepted(folder)) {
    warn_folder_refused(session, folder);
    return false;
  }
  if (interactive) host.set_status(session.text(505));
  host.set_busy(true);
  bool saved = false;
  try {
    if (interactive) gather_sounds(project, session, folder);
    session.ops.progressState = 5;
    const std::string text = project_file_text(project, folder, mode, host.decimal_mark());
    session.ops.progressState = 10;
    if (std::error_code error = write_file_atomically(target, utf8_to_cp1252(text)))
      throw Failure{error};
    saved = true;
  } catch (const Failure& failure) {
    report_file_failure(session, failure.error);
  }
  if (saved && interactive) {
    session.ops.progressState = 11;
    adopt_file_path(project, host, target);
    update_recent_files(session.settings, target);
    host.refresh_recent_files();
    project.changed = false;
    host.set_status(session.text(736));
  }
  host.set_busy(false);
  return saved;
}

}  // namespace sonarik
