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
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "core/app_settings.h"
#include "core/disk_change.h"
#include "core/project_commands.h"
#include "core/project_io.h"
#include "core/version.h"
#include "link/cable_file_reader.h"
#include "link/configuration_transfer.h"
#include "link/firmware_image.h"
#include "link/port_choice.h"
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
// The label F11 gives the card: the name under which the module's tools know it.
constexpr const char* kModuleCardLabel = "QTX-1";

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
  for (QAction* a : {menus_.sonarikLaden, menus_.soundsLaden}) later(a);
  on(menus_.sdFormat, &MainWindow::format_sd_card);
  connect_web_commands();
  connect(cable_->transfer_button(), &QPushButton::clicked, this, &MainWindow::send_project);
  connect_cable_windows();
  PortList* ports = cable_->port_list();
  ports->beforePopup = [this] { show_ports(); };
  connect(ports, &QComboBox::activated, this,
          [this, ports](int row) { choose_port(ports->itemText(row)); });
  connect(ports->lineEdit(), &QLineEdit::editingFinished, this,
          [this, ports] { choose_port(ports->currentText()); });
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
  bool made = false;
  run_command(
      [&] { made = command_new_project(context_.project, context_.session, save_first()); });
  follow_after(made);
}

void MainWindow::file_open() {
  bool opened = false;
  run_command([&] { opened = command_open(context_.project, context_.session, save_first()); });
  follow_after(opened);
}

void MainWindow::file_save() {
  bool saved = false;
  run_command([&] { saved = save_checked_here(); });
  if (saved) follow_project_file();
}

bool MainWindow::save_checked_here() {
  Project& project = context_.project;
  // Another window has the file: this one's version goes to a file of its own.
  FileStamp stamp = diskStamp_;
  const bool saved = readOnly_ ? command_save_as(project, context_.session)
                               : save_checked(project, context_.session, stamp, &toldStamp_);
  if (!saved) return false;
  knownStamp_ = KnownStamp{project.filePath, readOnly_ ? stamp_file(project.filePath) : stamp};
  if (!project.changed) history_.mark_saved();
  return true;
}

void MainWindow::file_save_as() {
  bool saved = false;
  run_command([&] { saved = command_save_as(context_.project, context_.session); });
  if (!saved) return;
  if (!context_.project.changed) history_.mark_saved();
  follow_project_file();
}

void MainWindow::file_recent(int n) {
  bool opened = false;
  run_command(
      [&] { opened = command_open_recent(context_.project, context_.session, n, save_first()); });
  follow_after(opened);
}

// After a command that may have put another project in place: when it did, the old project's
// edit steps go and its file is followed anew; when it ended early, a save it made first is
// followed all the same, and a save the user declined changes nothing.
void MainWindow::follow_after(bool replaced) {
  if (replaced) restart_history();
  if (replaced || knownStamp_) follow_project_file();
}

// The project's file as another program left it; the window's unsaved edits are gone.
void MainWindow::reload_project_file() {
  Project& project = context_.project;
  const std::string path = project.filePath;
  run_command([&] {
    if (load_project(project, context_.session, path)) project.changed = false;
  });
  restart_history();
  follow_project_file();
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
    const CardTarget card{root, card_info(root), firmware ? firmware->bytes : std::string(),
                          // A folder chosen as the card is never offered a format.
                          card_present(probe_(root))
                              ? CardFormatter([&s, root] { return format_card(s, root); })
                              : CardFormatter(),
                          [this](const std::string& r) { return card_info(r); }};
    write_project_to_card(context_.project, s, card);
    s.host.set_busy(false);
    emit context_.notifier.projectChanged();
  });
}

void MainWindow::format_sd_card() {
  if (busy()) return;
  Session& s = context_.session;
  const std::string root = s.settings.sdDrive;
  run_command([this, &s, root] {
    TimerPause pause(timer1_);
    if (format_card(s, root))
      s.host.message(MessageIcon::Information, "", s.text(1758) + "\n" + root);
  });
  poll_sd_card();
}

void MainWindow::label_and_write_card() {
  if (busy()) return;
  Session& s = context_.session;
  bool labelled = false;
  run_command([this, &s, &labelled] {
    TimerPause pause(timer1_);
    labelled = set_card_label(s, s.settings.sdDrive, kModuleCardLabel);
  });
  if (!labelled) return;
  poll_sd_card();
  sd_transfer();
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
  if (busy() || !confirm_unsaved_changes(context_.project, s, save_first())) return;
  run_command([this, &s] {
    TimerPause pause(timer1_);
    import_from_card(context_.project, s, s.settings.sdDrive);
    emit context_.notifier.projectChanged();
  });
  restart_history();
  follow_project_file();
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

void MainWindow::choose_port(const QString& text) {
  AppSettings& settings = context_.session.settings;
  const AppSettings before = settings;
  const bool chosen = choose_port_text(settings, std_text(text), context_.session.text(579),
                                       SerialPortDirectory().present()) == PortChoiceResult::Chosen;
  if (chosen && (settings.serialDevice != before.serialDevice ||
                 settings.serialPortIndex != before.serialPortIndex))
    write_serial_port_index(settings);
  if (!chosen) show_ports();
}

void MainWindow::show_ports() {
  cable_->show_ports(SerialPortDirectory().present(), context_.session.settings);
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
