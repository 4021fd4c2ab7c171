#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "core/project_commands.h"
#include "core/recovery_store.h"
#include "core/text.h"
#include "core/version.h"
#include "core/window_claim.h"
#include "ui/accessible_names.h"
#include "ui/cable_area.h"
#include "ui/combo_accessibility.h"
#include "ui/config_page.h"
#include "ui/elided_label.h"
#include "ui/main_context.h"
#include "ui/notes_page.h"
#include "ui/qt_text.h"
#include "ui/sd_area.h"
#include "ui/sound_pages.h"
#include "ui/status_area.h"
#include "ui/tab_colours.h"
#include "ui/toolbar_icons.h"
#include "ui/window_places.h"

namespace sonarik {
namespace {

// Text numbers of the main tabs' captions; a page with a second text number appends " 2".
struct TabCaption {
  int text;
  const char* suffix;
};
constexpr TabCaption kMainTabs[MainWindow::kPageCount] = {{19, ""},  {19, " 2"}, {20, ""}, {22, ""},
                                                          {489, ""}, {23, ""},   {21, ""}};

const QColor kFrameColour(64, 64, 64);

}  // namespace

MainWindow::MainWindow(MainContext& context, std::string languageFolder, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      languageFolder_(std::move(languageFolder)),
      probe_(read_drive_info) {
  name_windows_when_shown();
  install_combo_accessibility();
  setObjectName("frm_main");
  setWindowTitle(qt(std::string(kVersionText)));
  if (auto* host = dynamic_cast<GuiHost*>(&context_.session.host)) host->attach(this, this);
  menus_ = build_main_menus(menuBar());
  build_toolbar();
  build_pages();
  build_bottom_frames();
  connect_commands();
  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &MainWindow::poll_sd_card);
  qApp->installEventFilter(this);
  new WindowPlaces(context_.session.settings, *this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  if (auto* host = dynamic_cast<GuiHost*>(&context_.session.host)) host->attach(nullptr, nullptr);
}

void MainWindow::build_toolbar() {
  toolbar_ = addToolBar(QString());
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setMovable(false);
  toolbar_->setIconSize(QSize(24, 24));
  const auto tool = [this](const char* key) {
    QAction* a = toolbar_->addAction(toolbar_icon(key), QString());
    a->setObjectName(QString("Toolbar1_") + key);
    return a;
  };
  tools_.newProject = tool("New");
  tools_.open = tool("Open");
  tools_.save = tool("Save");
  tools_.saveAs = tool("Save_as");
  tools_.print = tool("Print");
  toolbar_->addSeparator();
  tools_.sdCard = tool("SD_Card");
  tools_.cable = tool("Datenkabel");
  toolbar_->addSeparator();
  tools_.soundSimulation = tool("Sound_Simulation");
  tools_.manual = tool("PDF");
}

void MainWindow::build_pages() {
  auto* client = new QWidget(this);
  client->setObjectName("frm_main_client");
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(8, 6, 8, 8);
  tabs_ = new QTabWidget(client);
  tabs_->setObjectName("xts_main");
  for (int i = 0; i < 5; ++i) {
    soundPages_[i] = make_sound_page(context_, i + 1, tabs_);
    tabs_->addTab(soundPages_[i], QString());
  }
  configPage_ = new ConfigPage(context_, tabs_);
  tabs_->addTab(configPage_, QString());
  notesPage_ = new NotesPage(context_, tabs_);
  tabs_->addTab(notesPage_, QString());
  use_tab_colours(tabs_);
  auto* label = new ElidedLabel(tabs_);
  label->setObjectName("lab_projekt");
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setContentsMargins(12, 0, 4, 0);
  projectLabel_ = label;
  tabs_->setCornerWidget(label, Qt::TopRightCorner);
  layout->addWidget(tabs_, 1);
  setCentralWidget(client);
}

void MainWindow::build_bottom_frames() {
  auto* row = new QHBoxLayout();
  status_ = new StatusArea(centralWidget());
  sd_ = new SdArea(centralWidget());
  cable_ = new CableArea(centralWidget());
  row->addWidget(status_, 1);
  row->addWidget(sd_);
  row->addWidget(cable_);
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addLayout(row);
}

void MainWindow::place_window() {
  const QRect screen =
      this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  resize(1280, 820);
  // A little above the centre, where the eye expects a main window.
  move(screen.x() + (screen.width() - width()) / 2,
       screen.y() + std::max(0, (screen.height() - height()) / 2 - 13));
  fit_into_screen(*this);
}

// Captions ---------------------------------------------------------------------------------------

void MainWindow::apply_captions() {
  const LanguageTable& texts = context_.session.texts;
  standardTexts_.follow(texts);
  apply_menu_captions(menus_, texts);
  for (int i = 0; i < kPageCount; ++i)
    tabs_->setTabText(i, qt(texts.text(kMainTabs[i].text) + kMainTabs[i].suffix));
  configPage_->apply_captions(texts);
  status_->apply_captions(texts);
  sd_->apply_captions(texts);
  sd_->show_card_size(texts, context_.session.settings.sdCardSize);
  cable_->apply_captions(texts);
  const std::pair<QAction*, int> tips[] = {{tools_.newProject, 4}, {tools_.open, 5},
                                           {tools_.save, 6},       {tools_.saveAs, 7},
                                           {tools_.print, 445},    {tools_.sdCard, 43},
                                           {tools_.cable, 268},    {tools_.soundSimulation, 365},
                                           {tools_.manual, 16}};
  for (const auto& [action, text] : tips) action->setToolTip(qt(texts.text(text)));
  show_history();
  emit context_.notifier.languageChanged();
  name_from_surroundings(*this);
}

void MainWindow::choose_language(QAction* entry) {
  if (busy()) return;
  Session& s = context_.session;
  s.settings.language =
      load_language(s.texts, languageFolder_, entry->data().toString().toStdString());
  show_setting_marks(menus_, s.settings);
  apply_captions();
  notesPage_->refresh();
}

// Locking ----------------------------------------------------------------------------------------

bool MainWindow::busy() const {
  return !menus_.datei->menuAction()->isEnabled();
}

void MainWindow::lock_window() {
  if (lockDepth_++ > 0) return;
  for (QMenu* menu : menus_.top()) menu->menuAction()->setEnabled(false);
  tabs_->tabBar()->setEnabled(false);
  configPage_->tabs()->tabBar()->setEnabled(false);
  sd_->transfer_button()->setEnabled(false);
  cable_->transfer_button()->setEnabled(false);
  cable_->diagnosis_button()->setEnabled(false);
  context_.notifier.set_locked(true);
  context_.session.host.pump();
}

void MainWindow::unlock_window() {
  if (lockDepth_ == 0 || --lockDepth_ > 0) return;
  for (QMenu* menu : menus_.top()) menu->menuAction()->setEnabled(true);
  tabs_->tabBar()->setEnabled(true);
  configPage_->tabs()->tabBar()->setEnabled(true);
  sd_->transfer_button()->setEnabled(sdCardPresent_);
  cable_->transfer_button()->setEnabled(true);
  cable_->diagnosis_button()->setEnabled(true);
  context_.notifier.set_locked(false);
  context_.session.host.pump();
}

// Pages ------------------------------------------------------------------------------------------

void MainWindow::show_page(int page) {
  if (page >= 1 && page <= kPageCount) tabs_->setCurrentIndex(page - 1);
}

QWidget* MainWindow::page_widget(int page) const {
  return page >= 1 && page <= kPageCount ? tabs_->widget(page - 1) : nullptr;
}

void MainWindow::tab_changed(int index) {
  page_ = index + 1;
  if (page_ == 7) notesPage_->refresh();
}

// HostView ---------------------------------------------------------------------------------------

void MainWindow::show_status(const std::string& text) {
  status_->set_status(qt(text));
  // Every edit announces itself in the status line; the title bar's mark follows it there.
  show_changed_mark();
}

void MainWindow::show_changed_mark() {
  setWindowModified(context_.project.changed);
}

std::string MainWindow::shown_status() const {
  return std_text(status_->status());
}

void MainWindow::show_progress_bar(int bar, bool visible) {
  status_->show_bar(bar, visible);
}

void MainWindow::show_progress_value(int bar, double percent) {
  status_->set_value(bar, percent);
}

void MainWindow::show_caption(const std::string& caption) {
  // The desktop's unsaved-changes mark goes behind the file name, before the program's name.
  const std::string programPart = " - " + std::string(kVersionText);
  const size_t mark =
      caption.ends_with(programPart) ? caption.size() - programPart.size() : caption.size();
  setWindowTitle(qt(caption.substr(0, mark) + "[*]" + caption.substr(mark)));
}

void MainWindow::show_project_folder(const std::string& folder) {
  static_cast<ElidedLabel*>(projectLabel_)->set_full_text(qt(folder));
}

void MainWindow::refresh_from_project() {
  notesPage_->refresh();
  emit context_.notifier.projectChanged();
}

void MainWindow::refresh_recent_menu() {
  // The recent list changes after every open and save: the project now open is the one to
  // reopen at the next start, stored at once so that a run that does not end normally still
  // reopens it.
  AppSettings& settings = context_.session.settings;
  if (settings.lastFile != context_.project.filePath) {
    settings.lastFile = context_.project.filePath;
    save_settings(settings);
  }
  show_recent_files(menus_, context_.session.settings);
  show_setting_marks(menus_, context_.session.settings);
}

void MainWindow::commit_edits() {}

ShownSequences MainWindow::shown_sequences() const {
  return configPage_ ? configPage_->shown_sequences() : ShownSequences{};
}

// Window events ----------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  // A long operation still runs; it must end before the window can go.
  if (busy() || !confirm_unsaved_changes(context_.project, context_.session)) {
    event->ignore();
    return;
  }
  timer1_->stop();
  if (recovery_) {
    recoveryTimer_->stop();
    recovery_->end_normally();
  }
  context_.session.settings.lastFile = context_.project.filePath;
  save_settings(context_.session.settings);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible()) window->close();
  event->accept();
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  QPainter painter(this);
  painter.setPen(kFrameColour);
  const QRect client = centralWidget()->geometry();
  painter.drawRect(client.adjusted(2, 2, -3, -3));
}

}  // namespace sonarik
