// `frm_main`, the one main window: menu bar, toolbar, the main tab strip with its seven pages,
// the SD card, data cable and status frames. It hosts every command and shows the project that
// the MainContext holds; it keeps no project state of its own.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/disk_change.h"
#include "core/edit_history.h"
#include "core/project_commands.h"
#include "sdcard/project_check.h"
#include "ui/drive_info.h"
#include "ui/gui_host.h"
#include "ui/main_menus.h"
#include "ui/standard_dialog_texts.h"
#include "update/web_addresses.h"

class QFileSystemWatcher;
class QLabel;
class QTabWidget;
class QTimer;
class QToolBar;

namespace sonarik {

struct MainContext;
class CableArea;
class ConfigPage;
class DiagnosisWindow;
class FindingsWindow;
class PartnerTestWindow;
class RecoveryStore;
class WindowChannel;
class WindowClaim;
class RemoteTriggerWindow;
enum class DiagnosisSource;
class NotesPage;
class SdArea;
class StatusArea;

struct ToolbarActions {
  QAction* newProject = nullptr;
  QAction* open = nullptr;
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* print = nullptr;
  QAction* sdCard = nullptr;
  QAction* cable = nullptr;
  QAction* soundSimulation = nullptr;
  QAction* manual = nullptr;
};

class MainWindow : public QMainWindow, public HostView {
 public:
  static constexpr int kPageCount = 7;

  MainWindow(MainContext& context, std::string languageFolder, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up after the window is built: settings, texts, ports, the project (`projectPath`
  // when given, else the last one), then the drive poll; the window is usable afterwards.
  void start(const std::string& projectPath = {});

  // Keeps a copy of unsaved work in `folder` and, at start(), offers to restore what a run that
  // did not end normally left there. Call before start(); without it nothing is kept.
  void keep_recovery_in(const std::string& folder);
  // Brings the recovery copy up to date with the project now (a timer does it shortly after
  // edits): written while there are unsaved changes, removed once there are none.
  void keep_recovery_copy();
  // Claims the open project's file in `runtimeFolder`, so that other windows and scripts know
  // it is open here; a file another window has claimed opens read-only or not at all.
  void claim_files_in(const std::string& runtimeFolder);
  bool read_only() const { return readOnly_; }
  // Looks at the project's file now, as the watch does when another program changes it: says
  // so and offers to reload (main_window_disk.cpp).
  void check_project_file();

  // While locked, menus, tab strips, transfer buttons and toolbar do nothing.
  void lock_window();
  void unlock_window();
  bool busy() const;

  // The active page of the main tab strip, 1..7.
  int page() const { return page_; }
  ConfigPage* config_page() const { return configPage_; }
  void show_page(int page);
  QWidget* page_widget(int page) const;

  // The drive query of the SD area; tests put a scripted one in.
  void set_drive_probe(DriveProbe probe) { probe_ = std::move(probe); }
  // The folder dialog of "Choose folder ..."; tests put a scripted one in.
  void set_folder_chooser(std::function<QString()> chooser) { folderChooser_ = std::move(chooser); }
  void poll_sd_card();
  bool sd_card_present() const { return sdCardPresent_; }

  bool baud_hot_keys_unlocked() const { return baudHotKeysUnlocked_; }

  // The cable windows, made on first use. The diagnosis entries (F6, the cable frame's button,
  // F12 with the module test, the SD card entry) all open the one diagnosis window.
  void open_diagnosis(DiagnosisSource source, bool testMode);
  void open_remote_trigger();
  void open_partner_test();
  DiagnosisWindow& diagnosis_window();
  RemoteTriggerWindow& remote_trigger_window();
  PartnerTestWindow& partner_test_window();
  // The module's driving-sound table position while the diagnosis window is active: the
  // throttle curve marks it.
  std::optional<int> live_table_position() const;

  // HostView
  void show_status(const std::string& text) override;
  std::string shown_status() const override;
  void show_progress_bar(int bar, bool visible) override;
  void show_progress_value(int bar, double percent) override;
  void show_caption(const std::string& caption) override;
  void show_project_folder(const std::string& folder) override;
  void refresh_from_project() override;
  void refresh_recent_menu() override;
  void commit_edits() override;
  ShownSequences shown_sequences() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void build_pages();
  void build_toolbar();
  void build_bottom_frames();
  void connect_commands();
  void connect_cable_windows();
  void place_window();
  void apply_captions();
  void choose_language(QAction* entry);
  void tab_changed(int index);

  // Runs a command with the window locked; does nothing while another one runs.
  template <typename Command>
  void run_command(Command command);
  void not_available(const QString& what);

  void file_new();
  void file_open();
  void file_save();
  void file_save_as();
  // Every save of the window, from File > Save or from the unsaved-changes question: to the
  // project's own file only after the look for another program's change; read-only, to
  // another name.
  bool save_checked_here();
  SaveFirst save_first() {
    return [this](Project&, Session&) { return save_checked_here(); };
  }
  void file_recent(int n);
  void toggle_update_check();
  void sd_transfer();
  void send_project();
  void import_from_sd();
  void send_configuration();
  void reset_throttle();
  void show_manual();
  void show_about();
  void show_sound_simulation();
  // The port list: a row picked or a device path typed.
  void choose_port(const QString& text);
  void show_ports();
  void choose_baud(QAction* entry);
  void choose_card_size(int row);
  void fill_drive_menu();
  void choose_drive(QAction* entry);
  void choose_card_folder();
  // What the drive query finds at `root`; the folder chosen as the card counts as one.
  DriveInfo card_info(const std::string& root) const;
  void format_sd_card();
  // F11: the card gets its label, then the project.
  void label_and_write_card();
  QString drive_name() const;
  void set_sd_commands_enabled(bool enabled);

  // Printout, upload, web pages and updater (main_window_web.cpp).
  void connect_web_commands();
  void show_web_links();  // entries without an address stay disabled
  void print_assignment();
  void upload_project();
  void open_web_link(WebLink link);
  void start_manual_update();
  // Undo and redo (main_window_edit.cpp): one step per user action; loading starts afresh.
  void record_edit(const QString& step);
  void undo_edit();
  void redo_edit();
  void restart_history();
  void show_history();
  void find_setting();
  void show_setting(const std::string& objectName);
  // The project check before a card write or a cable send: findings are listed; errors stop
  // the write unless the user overrides them.
  bool check_allows_writing();
  // File > Check project: the findings list, also when it holds nothing worth a warning.
  void show_project_check();
  void show_findings(const std::vector<Finding>& findings);
  // The title bar's unsaved-changes mark, from the project's changed flag.
  void show_changed_mark();
  // Compare the project with the card or the module (main_window_compare.cpp); read only.
  void compare_with_card();
  void compare_with_cable();
  void show_finding(const Finding& finding);

  // After a command that opened, saved or replaced the project: the recovery copy and the
  // watch of the file follow it.
  void follow_project_file();
  void follow_after(bool replaced);
  void watch_project_file();
  void reload_project_file();
  void claim_project_file();
  // Asks the window that has `path` to come forward; says how that went.
  void bring_other_window_forward(const std::string& path);
  // Another window asked for this one's file: shown, raised and active, with the reason.
  void come_forward();

  bool handle_hot_key(int key, Qt::KeyboardModifiers modifiers);
  void set_baud_rate_from_hot_key(int digit);

  MainContext& context_;
  std::string languageFolder_;
  MainMenus menus_;
  ToolbarActions tools_;
  QToolBar* toolbar_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  std::array<QWidget*, 5> soundPages_{};
  ConfigPage* configPage_ = nullptr;
  NotesPage* notesPage_ = nullptr;
  QLabel* projectLabel_ = nullptr;
  StatusArea* status_ = nullptr;
  SdArea* sd_ = nullptr;
  CableArea* cable_ = nullptr;
  DiagnosisWindow* diagnosis_ = nullptr;
  RemoteTriggerWindow* remoteTrigger_ = nullptr;
  PartnerTestWindow* partnerTest_ = nullptr;
  QTimer* timer1_ = nullptr;
  DriveProbe probe_;
  std::function<QString()> folderChooser_;
  // The folder chosen as the card with "Choose folder ...": written like a card, never formatted.
  std::string cardFolder_;
  int page_ = 1;
  bool sdCardPresent_ = false;
  bool baudHotKeysUnlocked_ = false;
  int lockDepth_ = 0;
  EditHistory history_;
  StandardDialogTexts standardTexts_;
  FindingsWindow* findings_ = nullptr;
  std::unique_ptr<RecoveryStore> recovery_;
  QTimer* recoveryTimer_ = nullptr;
  std::string recoveryBytes_;  // what the copy holds; empty when there is none
  QFileSystemWatcher* diskWatch_ = nullptr;
  FileStamp diskStamp_;  // the project file as this window last read or wrote it
  // What the next watch takes over instead of looking at the file again: a save's stamp, taken
  // under the writers' lock, or the base of a restored copy's edits.
  struct KnownStamp {
    std::string path;
    FileStamp stamp;
  };
  std::optional<KnownStamp> knownStamp_;
  // The other program's version the user has been told of (by the watch, or by a save that was
  // not to replace it): not told of again, though a save over it still asks.
  FileStamp toldStamp_;
  bool askingAboutDisk_ = false;
  std::string runtimeFolder_;
  std::unique_ptr<WindowClaim> claim_;
  WindowChannel* channel_ = nullptr;  // made with the runtime folder; listens while claimed
  std::string claimedPath_;
  bool readOnly_ = false;  // another window has the file: saves go to another name
};

}  // namespace sonarik
