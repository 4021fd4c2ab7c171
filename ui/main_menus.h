// The main window's menu bar: every entry, named after its model name (`mnu_datei_neu`), with the
// standard shortcuts and the function keys of the cable menu.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/app_settings.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace sonarik {

class LanguageTable;

inline constexpr std::array<int, 6> kBaudMenuRates = {115200, 300000,  600000,
                                                      900000, 1200000, 1500000};

struct MainMenus {
  QMenu* datei = nullptr;
  QMenu* bearbeiten = nullptr;
  QMenu* sdcard = nullptr;
  QMenu* datenkabel = nullptr;
  QMenu* sprache = nullptr;
  QMenu* hilfe = nullptr;
  QMenu* speed = nullptr;

  QAction* neu = nullptr;
  QAction* oeffnen = nullptr;
  QAction* speichern = nullptr;
  QAction* speichernunter = nullptr;
  QAction* importFromSd = nullptr;
  QAction* printFunktionsbelegung = nullptr;
  QAction* checkProject = nullptr;
  QAction* sonarikLaden = nullptr;
  QAction* updateAutomatic = nullptr;
  QAction* updateManuell = nullptr;
  QAction* soundsLaden = nullptr;
  QAction* soundCenter = nullptr;
  std::array<QAction*, kRecentFileCount> recent{};
  QAction* beenden = nullptr;

  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* findSetting = nullptr;

  QAction* diagnoseSd = nullptr;
  QAction* sdFormat = nullptr;
  QAction* compareCard = nullptr;
  QActionGroup* drives = nullptr;  // rebuilt each time the menu opens

  std::array<QAction*, kBaudMenuRates.size()> baud{};
  QActionGroup* baudGroup = nullptr;
  QAction* configRs232 = nullptr;
  QAction* diagnose = nullptr;
  QAction* rs232Function = nullptr;
  QAction* datenkabelReset = nullptr;
  QAction* mardolin = nullptr;
  QAction* compareModule = nullptr;

  QActionGroup* languages = nullptr;

  QAction* bedienungsanleitung = nullptr;
  std::array<QAction*, 3> urls{};
  QAction* soundsimulation = nullptr;
  QAction* info = nullptr;

  std::vector<QMenu*> top() const {
    return {datei, bearbeiten, sdcard, datenkabel, sprache, hilfe};
  }
};

MainMenus build_main_menus(QMenuBar* bar);

// One checkable entry `mnu_sprache_nr(i)` per language name; the name is the entry's data.
void fill_language_menu(MainMenus& menus, const std::vector<std::string>& names);

// Menu captions from the language table; entries with fixed captions keep theirs.
void apply_menu_captions(MainMenus& menus, const LanguageTable& texts);

// Recent entry i is visible exactly when its file is set; its caption is "i+1: file".
void show_recent_files(MainMenus& menus, const AppSettings& settings);

// The check marks that mirror the settings: language, automatic update check, baud rate.
void show_setting_marks(MainMenus& menus, const AppSettings& settings);

}  // namespace sonarik
