// The SD card area: the one-second drive poll, the drive menu and the card size list.
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>

#include "core/card_size.h"
#include "sdcard/drive_menu.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/sd_area.h"
#include "ui/status_area.h"

namespace sonarik {

QString MainWindow::drive_name() const {
  const std::string& drive = context_.session.settings.sdDrive;
  // A Windows drive letter is shown as "E:"; a mount folder as it is.
  return qt(drive.size() == 1 ? drive + ":" : drive);
}

void MainWindow::set_sd_commands_enabled(bool enabled) {
  for (QAction* a : {menus_.importFromSd, menus_.sdFormat, menus_.diagnoseSd, tools_.sdCard})
    a->setEnabled(enabled);
  sd_->transfer_button()->setEnabled(enabled && !busy());
}

void MainWindow::poll_sd_card() {
  Session& s = context_.session;
  const DriveInfo info = card_info(s.settings.sdDrive);
  sdCardPresent_ = card_present(info);
  set_sd_commands_enabled(sdCardPresent_);
  if (sdCardPresent_) {
    sd_->show_drive(drive_name() + " [" + qt(info.label) + "]");
    if (s.settings.sdCardSize != info.size) {
      s.settings.sdCardSize = info.size;
      sd_->select_size(info.size);
      emit context_.notifier.settingsChanged();
    }
    sd_->show_card_size(s.texts, info.size);
    return;
  }
  const QString name = drive_name();
  sd_->show_drive((name.isEmpty() ? QString() : name + ": ") + qt(s.text(340)));
  const QString insertCard = qt(s.text(347));
  if (!insertCard.isEmpty() && status_->status().contains(insertCard)) status_->set_status({});
}

void MainWindow::fill_drive_menu() {
  for (QAction* old : menus_.drives->actions()) delete old;
  int index = 0;
  for (const DriveMenuEntry& entry :
       drive_menu_entries(removable_drive_roots(), context_.session.settings.sdDrive, probe_)) {
    QAction* a = menus_.sdcard->addAction(qt(entry.caption));
    a->setObjectName(QString("mnu_sdcard_lw(%1)").arg(index++));
    a->setData(qt(entry.root));
    a->setEnabled(entry.enabled);
    a->setCheckable(true);
    a->setChecked(entry.checked);
    menus_.drives->addAction(a);
  }
  QAction* folder = menus_.sdcard->addAction(qt(context_.session.text(1754)));
  folder->setObjectName("mnu_sdcard_folder");
  menus_.drives->addAction(folder);
}

void MainWindow::choose_drive(QAction* entry) {
  if (busy()) return;
  if (entry->objectName() == "mnu_sdcard_folder") return choose_card_folder();
  context_.session.settings.sdDrive = std_text(entry->data().toString());
  poll_sd_card();
}

DriveInfo MainWindow::card_info(const std::string& root) const {
  const DriveInfo info = probe_(root);
  if (!card_present(info) && !cardFolder_.empty() && root == cardFolder_)
    return folder_drive_info(root);
  return info;
}

void MainWindow::choose_card_folder() {
  const QString folder =
      folderChooser_ ? folderChooser_()
                     : QFileDialog::getExistingDirectory(this, qt(context_.session.text(1754)),
                                                         qt(context_.session.settings.sdDrive));
  if (folder.isEmpty()) return;
  cardFolder_ = std_text(QDir::cleanPath(folder));
  context_.session.settings.sdDrive = cardFolder_;
  poll_sd_card();
}

void MainWindow::choose_card_size(int row) {
  Session& s = context_.session;
  s.settings.sdCardSize = SdArea::row_bytes(row);
  sd_->show_card_size(s.texts, s.settings.sdCardSize);
  emit context_.notifier.settingsChanged();
}

}  // namespace sonarik
