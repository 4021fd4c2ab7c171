// The watch of the open project's file: when another program (a second window, a script with
// `sonarik-cli set`) replaces it, the window says so at once instead of overwriting the change
// at the next save. And the window's claim on the file, through which a second window offered
// it asks this one to come forward.
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "core/disk_change.h"
#include "core/paths.h"
#include "core/project_commands.h"
#include "core/window_claim.h"
#include "platform/window_channel.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

// A change seen while a command runs is looked at again once it may have ended.
constexpr int kRecheckMs = 300;

enum Text {
  kOpenElsewhereTitle = 1884,
  kOpenElsewhere = 1885,
  kAskedForward = 1893,
  kShownElsewhere = 1894,
  kNoAnswer = 1895,
};

}  // namespace

void MainWindow::follow_project_file() {
  keep_recovery_copy();
  claim_project_file();
  watch_project_file();
}

void MainWindow::claim_files_in(const std::string& runtimeFolder) {
  runtimeFolder_ = runtimeFolder;
  if (!channel_) channel_ = new WindowChannel([this] { come_forward(); }, kChannelTimeoutMs, this);
}

void MainWindow::claim_project_file() {
  const std::string path = context_.project.filePath;
  if (runtimeFolder_.empty() || (claim_ && path == claimedPath_)) return;
  // The socket goes before the claim: once the claim is free, its socket name is the next
  // holder's.
  channel_->close();
  claim_.reset();
  claimedPath_.clear();
  readOnly_ = false;
  if (path.empty()) return;
  auto claim = std::make_unique<WindowClaim>(path, runtimeFolder_);
  if (claim->held()) {
    claim_ = std::move(claim);
    claimedPath_ = path;
    // Without the socket the file is still claimed; a second window just cannot call this one.
    channel_->listen(window_channel_path(path, runtimeFolder_));
    return;
  }
  switch (ask_about_file_open_elsewhere(path, context_.session)) {
    case OpenElsewhereChoice::ReadOnly:
      readOnly_ = true;
      return;
    case OpenElsewhereChoice::BringForward:
      bring_other_window_forward(path);
      break;
    case OpenElsewhereChoice::DontOpen:
      break;
  }
  // Not opened here after all: the other window keeps the file to itself.
  command_new_project(context_.project, context_.session, save_first());
  restart_history();
}

void MainWindow::bring_other_window_forward(const std::string& path) {
  const std::string name = file_name_part(path);
  ask_window_forward(window_channel_path(path, runtimeFolder_), this, [this, name](bool came) {
    Session& s = context_.session;
    if (came)
      show_status(name + s.text(kShownElsewhere));
    else
      s.host.message(MessageIcon::Information, s.text(kOpenElsewhereTitle),
                     name + s.text(kOpenElsewhere) + "\n\n" + s.text(kNoAnswer));
  });
}

void MainWindow::come_forward() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  show_status(context_.session.text(kAskedForward) + file_name_part(context_.project.filePath));
}

void MainWindow::watch_project_file() {
  const std::string& path = context_.project.filePath;
  diskStamp_ = knownStamp_ && knownStamp_->path == path ? knownStamp_->stamp : stamp_file(path);
  knownStamp_.reset();
  if (!diskWatch_) {
    diskWatch_ = new QFileSystemWatcher(this);
    connect(diskWatch_, &QFileSystemWatcher::fileChanged, this, &MainWindow::check_project_file);
    // A save by rename replaces the file, and the watch of the old one ends with it: the
    // folder's change brings the new file under watch again.
    connect(diskWatch_, &QFileSystemWatcher::directoryChanged, this,
            &MainWindow::check_project_file);
  }
  if (!diskWatch_->files().isEmpty()) diskWatch_->removePaths(diskWatch_->files());
  if (!diskWatch_->directories().isEmpty()) diskWatch_->removePaths(diskWatch_->directories());
  if (path.empty()) return;
  diskWatch_->addPath(qt(folder_part(path)));
  diskWatch_->addPath(qt(path));
}

void MainWindow::check_project_file() {
  Project& project = context_.project;
  if (project.filePath.empty() || askingAboutDisk_) return;
  const QString path = qt(project.filePath);
  if (diskWatch_ && !diskWatch_->files().contains(path) && QFileInfo::exists(path))
    diskWatch_->addPath(path);
  if (busy()) {
    QTimer::singleShot(kRecheckMs, this, &MainWindow::check_project_file);
    return;
  }
  const FileStamp now = stamp_file(project.filePath);
  if (toldStamp_.exists && !content_changed(toldStamp_, now)) return;  // told already
  if (!content_changed(diskStamp_, now)) {
    if (now.exists) diskStamp_ = now;  // touched only
    return;
  }
  // The answer covers this version of the file; a later change asks again. The edits still
  // stand on the version before it, so a save over it asks first.
  toldStamp_ = now;
  askingAboutDisk_ = true;
  const DiskChangeChoice choice = ask_about_changed_file(project, context_.session);
  askingAboutDisk_ = false;
  if (choice == DiskChangeChoice::Reload)
    reload_project_file();
  else if (choice == DiskChangeChoice::SaveMineAs)
    file_save_as();
}

}  // namespace sonarik
