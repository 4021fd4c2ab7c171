// The start-up of the main window, in the order the other windows and the settings rely on.
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <system_error>

#include "core/app_settings.h"
#include "core/defaults.h"
#include "core/language_menu.h"
#include "core/project_commands.h"
#include "core/project_io.h"
#include "core/project_recovery.h"
#include "core/version.h"
#include "ui/cable_area.h"
#include "ui/config_page.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/sd_area.h"

namespace sonarik {
namespace {

constexpr int kLastFileMissingText = 1760;

// A failing existence test (a drive that is gone) counts as a missing file.
bool file_exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

void MainWindow::start(const std::string& projectPath) {
  Project& project = context_.project;
  Session& s = context_.session;
  AppSettings& settings = s.settings;

  show_caption(std::string(kVersionText));
  lock_window();
  place_window();

  fill_language_menu(menus_, language_menu_names(languageFolder_));
  load_settings(settings);
  show_recent_files(menus_, settings);
  settings.language = load_language(s.texts, languageFolder_, settings.language);
  show_setting_marks(menus_, settings);
  show_web_links();
  apply_captions();

  sd_->select_size(settings.sdCardSize);
  sd_->show_drive(drive_name());
  show_ports();
  write_serial_port_index(settings);

  apply_startup_values(project);
  show();
  s.host.pump();

  project.changed = false;
  // A file named on the command line that cannot be opened is reported by the loader; a last
  // project that went away is simply not opened.
  bool opened = false;
  if (!projectPath.empty())
    opened = command_open_path(project, s, projectPath);
  else if (file_exists(settings.lastFile))
    opened = load_project(project, s, settings.lastFile);
  if (!opened) command_new_project(project, s);
  // A last project that went away is worth a line, not a box: the user may have moved it.
  if (projectPath.empty() && !opened && !settings.lastFile.empty())
    s.host.set_status(s.text(kLastFileMissingText) + settings.lastFile);
  // Unsaved work of a run that crashed replaces what was opened, as the changed project.
  std::optional<FileStamp> base;
  const bool restored = recovery_ && offer_recovery(project, s, *recovery_, &base);

  tabs_->setCurrentIndex(0);
  configPage_->tabs()->setCurrentIndex(0);
  project.changed = restored;
  if (restored) {
    history_.reset(project);
    show_history();
  } else {
    restart_history();
  }
  if (recoveryTimer_) recoveryTimer_->start();
  claim_project_file();
  // Restored edits are measured against the file they started from: a change of it since then
  // (a script after the crash) is told of now, and asked about before a save.
  if (restored && base) knownStamp_ = KnownStamp{project.filePath, *base};
  watch_project_file();
  poll_sd_card();
  timer1_->start();
  unlock_window();
  if (restored) check_project_file();
}

}  // namespace sonarik
