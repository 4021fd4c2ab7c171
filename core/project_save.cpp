// The save operation. The project reaches its file through a temporary file in the target folder
// that is renamed over the target, so a crash or a full disk never leaves a half-written project
// and a failed save keeps the previous file.
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "core/atomic_file.h"
#include "core/codepage.h"
#include "core/file_batch.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/project_state.h"
#include "core/volume_info.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

struct Failure {
  std::error_code error;
};

// The folder must take a new file, and a folder on the volume labelled "USB-STICK" (the module's
// own card reader) is refused. A folder that is missing is reported as such, not as protected.
bool target_folder_accepted(Session& session, const std::string& folder) {
  const std::error_code error = probe_folder_writable(folder);
  if (error && user_error_number(error) != 70) {
    report_file_failure(session, error);
    return false;
  }
  if (error || volume_label(folder) == "USB-STICK") {
    warn_folder_refused(session, folder);
    return false;
  }
  return true;
}

// Copies the sounds of `slots` into `folder`. One copy per source file; a name that is already
// taken in the folder, or by a sound from another place, gets a free variant, so neither an
// existing file nor another slot's sound is replaced.
void copy_sounds_into(Project& project, const std::vector<int>& slots, const std::string& folder) {
  std::map<std::string, std::string> copies;  // source path -> copy
  std::set<std::string> taken;
  for (int n : slots) {
    SoundSlot& slot = project.slot(n);
    const std::string source = native_path(slot.fileName);
    auto [copy, fresh] = copies.try_emplace(source);
    if (fresh) {
      const std::string name = free_file_name(folder, file_name_part(source), taken);
      taken.insert(name);
      copy->second = folder + name;
      std::error_code error;
      fs::copy_file(source, copy->second, fs::copy_options::none, error);
      if (error) throw Failure{error};
    }
    slot.fileName = copy->second;
  }
}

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
  copy_sounds_into(project, outside, folder);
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
  if (!target_folder_accepted(session, folder)) return false;
  if (interactive) host.set_status(session.text(505));
  host.set_busy(true);
  bool saved = false;
  try {
    if (interactive) gather_sounds(project, session, folder);
    session.ops.progressState = 5;
    const std::string text = project_file_text(project, folder, mode, host.decimal_mark());
    session.ops.progressState = 10;
    // A backup that already holds this project is left alone: an unchanged card write then
    // waits for no disk.
    const std::string bytes = utf8_to_cp1252(text);
    if (std::error_code error = interactive ? write_file_atomically(target, bytes)
                                            : write_file_if_changed(target, bytes))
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
