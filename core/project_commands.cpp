// The main window's file commands. They reach the user only through
// the Host, so the window, the command line and the tests run the same rules.
#include "core/project_commands.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "core/defaults.h"
#include "core/file_failure.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/project_state.h"
#include "core/reset_groups.h"
#include "core/text.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

// "/usr/bin/../x" and "/usr/bin/./x" compare by what they name.
std::string normal_path(const std::string& path) {
  return fs::path(native_path(path)).lexically_normal().string();
}

void remember_project_folder(AppSettings& settings, const std::string& path) {
  settings.projectDir = settings.soundDir = folder_part(native_path(path));
}

bool open_file(Project& project, Session& session, const std::string& path) {
  if (is_card_backup_file(session, path)) {
    session.host.message(MessageIcon::Critical, "", session.text(546) + "\n\n" + session.text(547));
    return false;
  }
  return load_project(project, session, path);
}

bool save_to(Project& project, Session& session, const std::string& path) {
  if (!save_project(project, session, path)) return false;
  remember_project_folder(session.settings, path);
  return true;
}

// The window's file dialog is shared with the sound chooser; a sound's name must never be
// offered as a project name.
std::string proposed_project_name(const Project& project) {
  std::string name = file_name_part(project.filePath);
  return icontains(name, ".wav") ? std::string() : name;
}

std::string with_project_extension(const std::string& path) {
  if (!fs::path(path).extension().empty()) return path;
  return path + "." + kProjectExtension;
}

}  // namespace

bool confirm_unsaved_changes(Project& project, Session& session, const SaveFirst& save) {
  if (!project.changed) return true;
  const std::string text = project.filePath.empty()
                               ? session.text(272)
                               : session.text(273) + project.filePath + session.text(274);
  switch (session.host.message(MessageIcon::Question, session.text(271), text,
                               MessageButtons::YesNoCancel)) {
    case Answer::No:
      return true;
    case Answer::Yes:
      // A save that did not happen (dialog cancelled, target refused, write failed) must not
      // let the command throw the edits away.
      return save(project, session);
    default:
      return false;
  }
}

bool command_new_project(Project& project, Session& session, const SaveFirst& save) {
  if (!confirm_unsaved_changes(project, session, save)) return false;
  Host& host = session.host;
  project.loading = true;
  apply_new_project_values(project);
  project.filePath.clear();
  project.projectFolder.clear();
  host.set_caption(window_caption(project));
  host.set_project_folder_label("");
  host.refresh_project_view();
  project.loading = false;
  host.set_status("");
  project.changed = false;
  return true;
}

bool command_open(Project& project, Session& session, const SaveFirst& save) {
  if (!confirm_unsaved_changes(project, session, save)) return false;
  const std::optional<std::string> chosen = session.host.choose_open_file(
      {session.settings.projectDir, kOldProjectExtension, session.text(279), ""});
  if (!chosen || chosen->empty()) return false;
  return open_file(project, session, *chosen);
}

bool command_open_path(Project& project, Session& session, const std::string& path) {
  if (!confirm_unsaved_changes(project, session)) return false;
  return open_file(project, session, path);
}

bool command_save(Project& project, Session& session) {
  if (project.filePath.empty()) return command_save_as(project, session);
  return save_to(project, session, project.filePath);
}

bool command_save_as(Project& project, Session& session) {
  const std::optional<std::string> chosen =
      session.host.choose_save_file({session.settings.projectDir, kProjectExtension,
                                     session.text(279), proposed_project_name(project)});
  if (!chosen || chosen->empty()) return false;
  const std::string target = with_project_extension(native_path(*chosen));
  if (is_protected_target(session, target)) {
    warn_folder_refused(session, folder_part(target));
    return false;
  }
  return save_to(project, session, target);
}

bool command_open_recent(Project& project, Session& session, int n, const SaveFirst& save) {
  if (n < 1 || n > kRecentFileCount) return false;
  const std::string path = session.settings.recentFiles[n - 1];
  if (path.empty()) return false;
  if (!confirm_unsaved_changes(project, session, save)) return false;
  return open_file(project, session, path);
}

bool command_reset_group(Project& project, Session& session, int button, int shown) {
  const std::optional<ResetGroup> group = reset_group_of_button(button);
  if (!group) return false;
  if (reset_asks_first(*group) &&
      session.host.message(MessageIcon::Question, session.text(691), session.text(692),
                           MessageButtons::YesNo) != Answer::Yes)
    return false;
  apply_reset_group(project, *group, shown);
  mark_changed(project, session);
  session.host.refresh_project_view();
  return true;
}

bool is_card_backup_file(const Session& session, const std::string& path) {
  const std::string& card = session.settings.sdDrive;
  if (card.empty()) return false;
  const std::string backupFolder =
      with_trailing_separator(native_path(card)) + "backup" + kNativeSeparator;
  return folder_part(native_path(path)) == backupFolder;
}

bool is_protected_target(const Session& session, const std::string& path) {
  const std::string target = normal_path(path);
  const std::string& install = session.settings.installFolder;
  if (!install.empty() && target.starts_with(with_trailing_separator(normal_path(install))))
    return true;
  const std::string folder = folder_part(target);
  // A folder that is not there is not protected: the save reports it as missing.
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0 && errno != ENOENT &&
         errno != ENOTDIR;
}

}  // namespace sonarik
