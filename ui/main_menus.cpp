#include "ui/main_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "core/language_table.h"
#include "core/text.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

QMenu* menu(QWidget* parent, const char* name) {
  auto* m = new QMenu(parent);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  return m;
}

QAction* entry(QMenu* m, const QString& name, const QString& caption = {}) {
  QAction* a = m->addAction(caption);
  a->setObjectName(name);
  return a;
}

void build_file_menu(MainMenus& m) {
  m.neu = entry(m.datei, "mnu_datei_neu");
  m.neu->setShortcut(QKeySequence::New);
  m.oeffnen = entry(m.datei, "mnu_datei_oeffnen");
  m.oeffnen->setShortcut(QKeySequence::Open);
  m.speichern = entry(m.datei, "mnu_datei_speichern");
  m.speichern->setShortcut(QKeySequence::Save);
  m.speichernunter = entry(m.datei, "mnu_datei_speichernunter");
  m.speichernunter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  m.importFromSd = entry(m.datei, "mnu_datei_import_from_sd");
  m.printFunktionsbelegung = entry(m.datei, "mnu_datei_print_funktionsbelegung");
  m.checkProject = entry(m.datei, "mnu_datei_check");
  m.datei->addSeparator();
  m.sonarikLaden = entry(m.datei, "mnu_datei_sonarik_laden");
  m.updateAutomatic = entry(m.datei, "mnu_datei_update_automatic");
  m.updateAutomatic->setCheckable(true);
  m.updateManuell = entry(m.datei, "mnu_datei_update_manuell");
  m.datei->addSeparator();
  m.soundsLaden = entry(m.datei, "mnu_datei_sounds_laden");
  m.soundCenter = entry(m.datei, "mnu_datei_sound_center");
  m.datei->addSeparator();
  for (int i = 0; i < kRecentFileCount; ++i)
    m.recent[i] = entry(m.datei, QString("mnu_datei_recent(%1)").arg(i));
  m.datei->addSeparator();
  m.beenden = entry(m.datei, "mnu_datei_beenden");
  m.beenden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void build_edit_menu(MainMenus& m) {
  m.undo = entry(m.bearbeiten, "mnu_bearbeiten_undo");
  m.undo->setShortcut(QKeySequence::Undo);
  m.redo = entry(m.bearbeiten, "mnu_bearbeiten_redo");
  m.redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  m.bearbeiten->addSeparator();
  m.findSetting = entry(m.bearbeiten, "mnu_bearbeiten_find_setting");
  m.findSetting->setShortcut(QKeySequence::Find);
}

void build_cable_menu(MainMenus& m) {
  m.speed = menu(m.datenkabel, "mnu_datenkabel_speed");
  m.datenkabel->addMenu(m.speed);
  m.baudGroup = new QActionGroup(m.speed);
  m.baudGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (size_t i = 0; i < kBaudMenuRates.size(); ++i) {
    m.baud[i] = entry(m.speed, QString("mnu_datenkabel_baud(%1)").arg(i),
                      QString("%1 Baud").arg(kBaudMenuRates[i]));
    m.baud[i]->setCheckable(true);
    m.baudGroup->addAction(m.baud[i]);
  }
  m.configRs232 = entry(m.datenkabel, "mnu_datei_config_rs232");
  m.configRs232->setShortcut(Qt::Key_F5);
  m.diagnose = entry(m.datenkabel, "mnu_hilfe_diagnose");
  m.diagnose->setShortcut(Qt::Key_F6);
  m.datenkabel->addSeparator();
  m.rs232Function = entry(m.datenkabel, "mnu_hilfe_rs232_function");
  m.datenkabelReset = entry(m.datenkabel, "mnu_datenkabel_reset");
  m.mardolin = entry(m.datenkabel, "mnu_hilfe_mardolin", "Mardolin-Test");
  m.compareModule = entry(m.datenkabel, "mnu_datenkabel_compare");
}

void build_help_menu(MainMenus& m) {
  m.bedienungsanleitung = entry(m.hilfe, "mnu_hilfe_bedienungsanleitung");
  m.bedienungsanleitung->setShortcut(QKeySequence::HelpContents);
  m.hilfe->addSeparator();
  const char* urlCaptions[] = {"Forum: QTX-1 Support", "Forum: FAQ", "QTX-1 News"};
  for (int i = 0; i < 3; ++i)
    m.urls[i] = entry(m.hilfe, QString("mnu_hilfe_url(%1)").arg(i), urlCaptions[i]);
  m.hilfe->addSeparator();
  m.soundsimulation = entry(m.hilfe, "mnu_hilfe_soundsimulation");
  m.hilfe->addSeparator();
  m.info = entry(m.hilfe, "mnu_hilfe_info");
}

struct EntryCaption {
  QAction* MainMenus::*entry;
  int text;
};

constexpr EntryCaption kEntryCaptions[] = {
    {&MainMenus::neu, 4},
    {&MainMenus::oeffnen, 5},
    {&MainMenus::speichern, 6},
    {&MainMenus::speichernunter, 7},
    {&MainMenus::updateAutomatic, 8},
    {&MainMenus::updateManuell, 9},
    {&MainMenus::soundsLaden, 10},
    {&MainMenus::sonarikLaden, 11},
    {&MainMenus::beenden, 12},
    {&MainMenus::bedienungsanleitung, 16},
    {&MainMenus::diagnose, 17},
    {&MainMenus::info, 18},
    {&MainMenus::soundCenter, 75},
    {&MainMenus::configRs232, 268},
    {&MainMenus::sdFormat, 341},
    {&MainMenus::soundsimulation, 364},
    {&MainMenus::diagnoseSd, 424},
    {&MainMenus::printFunktionsbelegung, 445},
    {&MainMenus::rs232Function, 537},
    {&MainMenus::importFromSd, 702},
    {&MainMenus::datenkabelReset, 712},
    {&MainMenus::findSetting, 1533},
    {&MainMenus::compareCard, 1541},
    {&MainMenus::compareModule, 1542},
    {&MainMenus::checkProject, 1762},
};

// Menu captions are literal: a "&" in a file name or text must show, not mark an access key.
QString literal(const std::string& text) {
  return qt(replace_all(text, "&", "&&"));
}

}  // namespace

MainMenus build_main_menus(QMenuBar* bar) {
  MainMenus m;
  m.datei = menu(bar, "mnu_datei");
  m.bearbeiten = menu(bar, "mnu_bearbeiten");
  m.sdcard = menu(bar, "mnu_sdcard");
  m.datenkabel = menu(bar, "mnu_datenkabel");
  m.sprache = menu(bar, "mnu_sprache");
  m.hilfe = menu(bar, "mnu_hilfe");
  for (QMenu* top : m.top()) bar->addMenu(top);
  build_file_menu(m);
  build_edit_menu(m);
  m.diagnoseSd = entry(m.sdcard, "mnu_hilfe_diagnose_sd");
  m.sdFormat = entry(m.sdcard, "mnu_sdcard_format");
  m.compareCard = entry(m.sdcard, "mnu_sdcard_compare");
  m.sdcard->addSeparator();
  m.drives = new QActionGroup(m.sdcard);
  build_cable_menu(m);
  m.languages = new QActionGroup(m.sprache);
  build_help_menu(m);
  return m;
}

void fill_language_menu(MainMenus& m, const std::vector<std::string>& names) {
  for (QAction* old : m.languages->actions()) delete old;
  for (size_t i = 0; i < names.size(); ++i) {
    QAction* a = entry(m.sprache, QString("mnu_sprache_nr(%1)").arg(i), literal(names[i]));
    a->setData(qt(names[i]));
    a->setCheckable(true);
    m.languages->addAction(a);
  }
}

void apply_menu_captions(MainMenus& m, const LanguageTable& texts) {
  m.datei->setTitle(qt("&" + texts.text(0)));
  m.bearbeiten->setTitle(qt(texts.text(1530)));
  m.sdcard->setTitle(qt(texts.text(1)));
  m.sprache->setTitle(qt(texts.text(2)));
  m.hilfe->setTitle(qt(texts.text(3)));
  m.datenkabel->setTitle(qt(replace_all(texts.text(575), " Q-USB-7", "")));
  m.speed->setTitle(qt(texts.text(669)));
  for (const EntryCaption& c : kEntryCaptions) (m.*c.entry)->setText(qt(texts.text(c.text)));
}

void show_recent_files(MainMenus& m, const AppSettings& settings) {
  for (int i = 0; i < kRecentFileCount; ++i) {
    const std::string& file = settings.recentFiles[i];
    m.recent[i]->setVisible(!file.empty());
    m.recent[i]->setText(literal(std::to_string(i + 1) + ": " + file));
  }
}

void show_setting_marks(MainMenus& m, const AppSettings& settings) {
  for (QAction* a : m.languages->actions())
    a->setChecked(a->data().toString().toStdString() == settings.language);
  m.updateAutomatic->setChecked(settings.autoUpdateCheck);
  for (size_t i = 0; i < kBaudMenuRates.size(); ++i)
    m.baud[i]->setChecked(kBaudMenuRates[i] == settings.baudRate);
}

}  // namespace sonarik
