// The commands of the main window's menus, toolbar and buttons. Each runs with the window locked
// and calls the rule that does the work; the pages then refresh from the model.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "core/project_commands.h"
#include "core/version.h"
#include "link/cable_file_reader.h"
#include "link/configuration_transfer.h"
#include "link/firmware_image.h"
#include "link/reset_throttle.h"
#include "platform/qt_serial_port.h"
#include "platform/removable_drives.h"
#include "platform/serial_port_directory.h"
#include "sdcard/card_import.h"
#include "sdcard/card_writer.h"
#include "sdcard/module_compare.h"
#include "sdcard/project_transfer.h"
#include "ui/cable_area.h"
#include "ui/main_context.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/sd_area.h"
#include "ui/sound_simulation_window.h"

namespace sonarik {
namespace {

constexpr int kNotAvailableText = 1761;
constexpr int kAboutText = 1763;

// Unlocks the window however the command ends.
class WindowLock {
 public:
  explicit WindowLock(MainWindow& window) : window_(window) { window_.lock_window(); }
  ~WindowLock() { window_.unlock_window(); }
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;

 private:
  MainWindow& window_;
};

// The drive poll must not look at the card while a command writes to it or the port is busy.
class TimerPause {
 public:
  explicit TimerPause(QTimer* timer) : timer_(timer) { timer_->stop(); }
  ~TimerPause() { timer_->start(); }
  TimerPause(const TimerPause&) = delete;
  TimerPause& operator=(const TimerPause&) = delete;

 private:
  QTimer* timer_;
};

// Manual file per language; other languages have none.
struct Manual {
  const char* language;
  const char* file;
};
constexpr Manual kManuals[] = {{"Deutsch", "Soundfahrtregler_QTX-1.pdf"},
                               {"English", "Soundfahrtregler_QTX-1_GB.pdf"},
                               {"Francais", "Soundfahrtregler_QTX-1_FR.pdf"}};

}  // namespace

template <typename Command>
void MainWindow::run_command(Command command) {
  if (busy()) return;
  WindowLock lock(*this);
  command();
}

void MainWindow::connect_commands() {
  // Toolbar buttons and menu entries of the same command share one handler.
  const auto on = [this](QAction* action, void (MainWindow::*handler)()) {
    connect(action, &QAction::triggered, this, handler);
  };
  const auto later = [this](QAction* action) {
    connect(action, &QAction::triggered, this, [this, action] {
      if (!busy()) not_available(action->text().isEmpty() ? action->toolTip() : action->text());
    });
  };
  on(menus_.neu, &MainWindow::file_new);
  on(tools_.newProject, &MainWindow::file_new);
  on(menus_.oeffnen, &MainWindow::file_open);
  on(tools_.open, &MainWindow::file_open);
  on(menus_.speichern, &MainWindow::file_save);
  on(tools_.save, &MainWindow::file_save);
  on(menus_.speichernunter, &MainWindow::file_save_as);
  on(tools_.saveAs, &MainWindow::file_save_as);
  for (int i = 0; i < kRecentFileCount; ++i)
    connect(menus_.recent[i], &QAction::triggered, this, [this, i] { file_recent(i + 1); });
  on(menus_.updateAutomatic, &MainWindow::toggle_update_check);
  connect(menus_.beenden, &QAction::triggered, this, &QWidget::close);
  on(tools_.sdCard, &MainWindow::sd_transfer);
  connect(sd_->transfer_button(), &QPushButton::clicked, this, &MainWindow::sd_transfer);
  on(menus_.configRs232, &MainWindow::send_configuration);
  on(tools_.cable, &MainWindow::send_configuration);
  on(menus_.datenkabelReset, &MainWindow::reset_throttle);
  on(menus_.bedienungsanleitung, &MainWindow::show_manual);
  on(tools_.manual, &MainWindow::show_manual);
  on(menus_.info, &MainWindow::show_about);
  on(menus_.soundsimulation, &MainWindow::show_sound_simulation);
  on(tools_.soundSimulation, &MainWindow::show_sound_simulation);
  on(menus_.importFromSd, &MainWindow::import_from_sd);
  on(menus_.undo, &MainWindow::undo_edit);
  on(menus_.redo, &MainWindow::redo_edit);
  on(menus_.findSetting, &MainWindow::find_setting);
  on(menus_.checkProject, &MainWindow::show_project_check);
  on(menus_.compareCard, &MainWindow::compare_with_card);
  on(menus_.compareModule, &MainWindow::compare_with_cable);
  connect(&context_.notifier, &MainNotifier::edited, this, &MainWindow::record_edit);
  for (QAction* a : {menus_.sonarikLaden, menus_.soundsLaden, menus_.sdFormat}) later(a);
  connect_web_commands();
  connect(cable_->transfer_button(), &QPushButton::clicked, this, &MainWindow::send_project);
  connect_cable_windows();
  connect(cable_->port_list(), &QComboBox::activated, this, &MainWindow::choose_port);
  connect(menus_.baudGroup, &QActionGroup::triggered, this, &MainWindow::choose_baud);
  connect(menus_.languages, &QActionGroup::triggered, this, &MainWindow::choose_language);
  connect(sd_->size_list(), &QComboBox::activated, this, &MainWindow::choose_card_size);
  connect(menus_.sdcard, &QMenu::aboutToShow, this, &MainWindow::fill_drive_menu);
  connect(menus_.drives, &QActionGroup::triggered, this, &MainWindow::choose_drive);
  connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::tab_changed);
}

void MainWindow::not_available(const QString& what) {
  QString name = what;
  name.remove(QLatin1Char('&'));
  context_.session.host.message(MessageIcon::Information, std_text(name),
                                std_text(name) + "\n\n" + context_.session.text(kNotAvailableText));
}

// File menu --------------------------------------------------------------------------------------

void MainWindow::file_new() {
  run_command([this] { command_new_project(context_.project, context_.session); });
  restart_history();
}

void MainWindow::file_open() {
  run_command([this] { command_open(context_.project, context_.session); });
  restart_history();
}

void MainWindow::file_save() {
  run_command([this] { command_save(context_.project, context_.session); });
  if (!context_.project.changed) history_.mark_saved();
}

void MainWindow::file_save_as() {
  run_command([this] { command_save_as(context_.project, context_.session); });
  if (!context_.project.changed) history_.mark_saved();
}

void MainWindow::file_recent(int n) {
  run_command([this, n] { command_open_recent(context_.project, context_.session, n); });
  restart_history();
}

void MainWindow::toggle_update_check() {
  AppSettings& settings = context_.session.settings;
  settings.autoUpdateCheck = menus_.updateAutomatic->isChecked();
  save_settings(settings);
}

// Transfers --------------------------------------------------------------------------------------

void MainWindow::sd_transfer() {
  if (busy()) return;
  Session& s = context_.session;
  if (!sdCardPresent_) {
    s.host.message(MessageIcon::Critical, "", s.text(339));
    return;
  }
  if (!check_allows_writing()) return;
  run_command([this, &s] {
    TimerPause pause(timer1_);
    const std::string root = s.settings.sdDrive;
    const auto firmware = load_firmware_image(s.settings);
    const CardTarget card{root, probe_(root), firmware ? firmware->bytes : std::string(),
                          [&s, root] { return format_card(s, root); }, probe_};
    write_project_to_card(context_.project, s, card);
    s.host.set_busy(false);
    emit context_.notifier.projectChanged();
  });
}

void MainWindow::send_project() {
  if (busy() || !check_allows_writing()) return;
  run_command([this] {
    TimerPause pause(timer1_);
    QtSerialPort port;
    SerialPortDirectory directory;
    CableLink link(context_.session, port, directory);
    const auto firmware = load_firmware_image(context_.session.settings);
    run_cable_command(link, [&] { rs232_send_project(link, context_.project, firmware); });
    context_.session.host.set_busy(false);
  });
}

void MainWindow::import_from_sd() {
  Session& s = context_.session;
  if (busy() || !confirm_unsaved_changes(context_.project, s)) return;
  run_command([this, &s] {
    TimerPause pause(timer1_);
    import_from_card(context_.project, s, s.settings.sdDrive);
    emit context_.notifier.projectChanged();
  });
  restart_history();
}

// Compare ----------------------------------------------------------------------------------------

namespace {

constexpr int kCompareTitle = 1543;
constexpr size_t kShownDifferences = 40;

// In sync, or the differences, at most as many as a box can show.
void show_comparison(Session& s, const ModuleComparison& result) {
  if (result.failed) return;  // reported where it failed
  std::string text = result.in_sync() ? in_sync_text(s) : "";
  for (size_t i = 0; i < result.differences.size() && i < kShownDifferences; ++i)
    text += difference_text(result.differences[i], s) + "\n";
  if (result.differences.size() > kShownDifferences) text += "...";
  s.host.message(MessageIcon::Information, s.text(kCompareTitle), text);
}

}  // namespace

void MainWindow::compare_with_card() {
  if (busy()) return;
  Session& s = context_.session;
  if (!sdCardPresent_) {
    s.host.message(MessageIcon::Critical, "", s.text(339));
    return;
  }
  commit_edits();
  ModuleComparison result;
  run_command([this, &s, &result] {
    TimerPause pause(timer1_);
    result = sonarik::compare_with_card(context_.project, s, s.settings.sdDrive, false);
    s.host.set_busy(false);
  });
  show_comparison(s, result);
}

void MainWindow::compare_with_cable() {
  if (busy()) return;
  commit_edits();
  ModuleComparison result;
  result.failed = true;
  run_command([this, &result] {
    TimerPause pause(timer1_);
    QtSerialPort port;
    SerialPortDirectory directory;
    CableLink link(context_.session, port, directory);
    run_cable_command(link, [&] {
      ScratchFolder scratch;
      int fetched = 0;
      result = compare_with_module(context_.project, context_.session,
                                   cable_file_reader(link, scratch, fetched),
                                   SoundComparison::SoundList);
    });
    context_.session.host.set_busy(false);
  });
  show_comparison(context_.session, result);
}

void MainWindow::send_configuration() {
  if (busy() || !check_allows_writing()) return;
  run_command([this] {
    TimerPause pause(timer1_);
    QtSerialPort port;
    SerialPortDirectory directory;
    CableLink link(context_.session, port, directory);
    run_cable_command(link, [&] { rs232_send_configuration(link, context_.project); });
    context_.session.host.set_busy(false);
  });
}

void MainWindow::reset_throttle() {
  run_command([this] {
    TimerPause pause(timer1_);
    QtSerialPort port;
    SerialPortDirectory directory;
    CableLink link(context_.session, port, directory);
    reset_throttle_setup(link);
    context_.session.host.set_busy(false);
  });
}

void MainWindow::choose_port(int row) {
  AppSettings& settings = context_.session.settings;
  settings.serialPortIndex = static_cast<uint8_t>(row);
  write_serial_port_index(settings);
}

void MainWindow::choose_baud(QAction* entry) {
  for (size_t i = 0; i < kBaudMenuRates.size(); ++i)
    if (menus_.baud[i] == entry) context_.session.settings.baudRate = kBaudMenuRates[i];
  show_setting_marks(menus_, context_.session.settings);
}

// Help menu --------------------------------------------------------------------------------------

void MainWindow::show_manual() {
  if (busy()) return;
  Session& s = context_.session;
  std::string path;
  for (const Manual& manual : kManuals)
    if (s.settings.language == manual.language) path = languageFolder_ + manual.file;
  // A missing manual is named as such; only a manual that is there but does not open points to
  // the PDF viewer.
  std::string reason;
  if (path.empty())
    reason = s.text(1801);
  else if (!QFileInfo::exists(qt(path)))
    reason = s.text(1800) + path;
  else if (QDesktopServices::openUrl(QUrl::fromLocalFile(qt(path))))
    return;
  else
    reason = s.text(323) + "\n" + s.text(324) + "\n\n" + s.text(325) + path + s.text(326);
  s.host.message(MessageIcon::Critical, s.text(327), s.text(322) + "\n\n" + reason);
}

void MainWindow::show_sound_simulation() {
  if (busy()) return;
  open_sound_simulation(context_, this);
}

void MainWindow::show_about() {
  if (busy()) return;
  QDialog about(this);
  about.setObjectName("frm_info");
  about.setWindowTitle(qt(std::string(kVersionText)));
  auto* layout = new QVBoxLayout(&about);
  auto* title = new QLabel(qt(std::string(kVersionText)), &about);
  title->setObjectName("lab_info_version");
  QFont font = title->font();
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  title->setFont(font);
  layout->addWidget(title);
  layout->addWidget(new QLabel(qt(context_.session.text(kAboutText)), &about));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
  connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
  layout->addWidget(buttons);
  about.exec();
}

}  // namespace sonarik
