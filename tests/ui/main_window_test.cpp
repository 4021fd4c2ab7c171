#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <string>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/paths.h"
#include "core/project_state.h"
#include "core/version.h"
#include "tests/ui/gui_fixture.h"
#include "ui/findings_window.h"
#include "ui/qt_text.h"

namespace sonarik {
namespace {

using testing::GuiFixture;

// The title as set: the desktop shows "[*]" as its unsaved-changes mark, or not at all.
std::string caption_of(const std::string& fileName) {
  return fileName + "[*] - " + std::string(kVersionText);
}

TEST(MainWindow, StartsWithTheLastProjectWhenItsFileExists) {
  struct Case {
    bool lastFileExists;
    bool opened;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    GuiFixture g;
    const std::string path = g.files.file("last.qtx");
    if (c.lastFileExists) g.write_project("last.qtx");
    g.write_settings("[FILES]\r\nLASTFILE=" + path + "\r\n");
    g.start();
    EXPECT_EQ(g.project().filePath, c.opened ? path : "");
    EXPECT_EQ(g.window->windowTitle().toStdString(),
              c.opened ? caption_of("last.qtx") : std::string(kVersionText) + "[*]");
    EXPECT_FALSE(g.project().changed);
    EXPECT_FALSE(g.window->busy());
    // A last project that went away is a status line, not a box.
    EXPECT_TRUE(g.messages.empty());
    EXPECT_EQ(g.window->findChild<QLabel*>("lab_status")->text().toStdString(),
              c.opened ? "" : g.program.texts.text(1760) + path);
    EXPECT_EQ(g.window->page(), 1);
  }
}

TEST(MainWindow, StartsWithTheProjectNamedOnTheCommandLine) {
  GuiFixture g;
  const std::string path = g.write_project("given.qtx");
  g.start(path);
  EXPECT_EQ(g.project().filePath, path);
  EXPECT_EQ(g.program.settings.recentFiles[0], path);
}

// The commands that replace the project ask about unsaved changes; each answer is followed.
TEST(MainWindow, ReplacingCommandsFollowTheUnsavedChangesAnswer) {
  struct Case {
    const char* command;
    Answer answer;
    bool replaced;
    bool savedFirst;
  };
  const Case cases[] = {
      {"mnu_datei_neu", Answer::Cancel, false, false},
      {"mnu_datei_neu", Answer::No, true, false},
      {"mnu_datei_neu", Answer::Yes, true, true},
      {"Toolbar1_New", Answer::No, true, false},
      {"mnu_datei_oeffnen", Answer::Cancel, false, false},
      {"mnu_datei_oeffnen", Answer::No, true, false},
      {"mnu_datei_oeffnen", Answer::Yes, true, true},
      {"mnu_datei_recent(1)", Answer::Cancel, false, false},
      {"mnu_datei_recent(1)", Answer::No, true, false},
      {"mnu_datei_recent(1)", Answer::Yes, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(static_cast<int>(c.answer)));
    GuiFixture g;
    const std::string other = g.write_project("other.qtx", "other");
    const std::string first = g.write_project("first.qtx");
    g.start(other);
    g.start(first);  // "other" is now the second recent file
    g.project().notes = "edited";
    mark_changed(g.project(), g.program.session);
    g.answers = {c.answer};
    g.chosenFiles = {other};
    g.trigger(c.command);

    ASSERT_EQ(g.messages.size(), 1u);
    EXPECT_EQ(g.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(g.messages[0].buttons, MessageButtons::YesNoCancel);
    const bool isNew = std::string(c.command).find("neu") != std::string::npos ||
                       std::string(c.command) == "Toolbar1_New";
    const std::string expectedPath = !c.replaced ? first : isNew ? "" : other;
    EXPECT_EQ(g.project().filePath, expectedPath);
    EXPECT_EQ(g.project().changed, !c.replaced);
    EXPECT_EQ(g.files.read("first.qtx").find("edited") != std::string::npos, c.savedFirst);
    EXPECT_FALSE(g.window->busy());
  }
}

// The title bar marks unsaved changes as the project's changed flag says, and the last file of
// the settings follows the project through open, save as and new.
TEST(MainWindow, TitleMarksUnsavedChangesAndTheLastFileFollowsTheProject) {
  GuiFixture g;
  const std::string path = g.write_project("p.qtx");
  g.start(path);
  EXPECT_FALSE(g.window->isWindowModified());
  EXPECT_NE(g.home.read("soundmodul.ini").find("LASTFILE=" + path), std::string::npos);
  g.window->show_page(7);
  QTest::keyClicks(g.window->findChild<QWidget*>("txt_notiz"), "x");
  EXPECT_TRUE(g.window->isWindowModified());
  const std::string target = g.files.file("copy.qtx");
  g.chosenFiles = {target};
  g.trigger("mnu_datei_speichernunter");
  EXPECT_FALSE(g.window->isWindowModified());
  EXPECT_NE(g.home.read("soundmodul.ini").find("LASTFILE=" + target), std::string::npos);
  g.trigger("mnu_datei_neu");
  ASSERT_TRUE(g.window->close());
  EXPECT_NE(g.home.read("soundmodul.ini").find("LASTFILE=\r\n"), std::string::npos)
      << "a new project that was never saved is not reopened";
}

TEST(MainWindow, SaveWritesTheFileAndSaveAsTakesTheChosenPath) {
  struct Case {
    const char* command;
    bool hasPath;
    bool choose;
    bool saved;
  };
  const Case cases[] = {
      {"mnu_datei_speichern", true, false, true},
      {"mnu_datei_speichern", false, false, false},  // the save-as dialog is cancelled
      {"mnu_datei_speichern", false, true, true},
      {"Toolbar1_Save_as", true, true, true},
      {"mnu_datei_speichernunter", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    GuiFixture g;
    const std::string path = g.write_project("p.qtx");
    g.start(c.hasPath ? path : "");
    g.project().notes = "edited";
    mark_changed(g.project(), g.program.session);
    const std::string target = g.files.file("target.qtx");
    if (c.choose) g.chosenFiles = {target};
    g.trigger(c.command);

    const std::string expected = c.choose ? target : c.hasPath ? path : "";
    EXPECT_EQ(g.project().filePath, expected);
    EXPECT_EQ(g.project().changed, !c.saved);
    if (c.saved) {
      EXPECT_EQ(g.window->windowTitle().toStdString(), caption_of(file_name_part(expected)));
      EXPECT_EQ(g.program.settings.recentFiles[0], expected);
    }
  }
}

TEST(MainWindow, CloseAsksAboutUnsavedChangesAndCancelKeepsTheWindow) {
  struct Case {
    Answer answer;
    bool closed;
  };
  for (const Case c : {Case{Answer::Cancel, false}, Case{Answer::No, true}}) {
    GuiFixture g;
    g.start(g.write_project("p.qtx"));
    g.project().notes = "edited";
    mark_changed(g.project(), g.program.session);
    g.program.settings.baudRate = 300000;
    g.answers = {c.answer};
    EXPECT_EQ(g.window->close(), c.closed);
    EXPECT_EQ(g.messages.size(), 1u);
    EXPECT_EQ(g.project().notes, "edited");
    // The end of the run writes the settings; a cancelled end does not.
    EXPECT_EQ(g.home.read("soundmodul.ini").find("BAUDRATE=300000") != std::string::npos, c.closed);
  }
}

TEST(MainWindow, BusyWindowIgnoresToolbarClicks) {
  GuiFixture g;
  const std::string path = g.write_project("p.qtx");
  g.start(path);
  mark_changed(g.project(), g.program.session);
  g.window->lock_window();
  for (const char* tool : {"Toolbar1_New", "Toolbar1_Open", "Toolbar1_Save", "Toolbar1_Save_as",
                           "Toolbar1_Print", "Toolbar1_PDF", "Toolbar1_Datenkabel"})
    g.trigger(tool);
  EXPECT_TRUE(g.messages.empty());
  EXPECT_TRUE(g.dialogsForSaving.empty());
  EXPECT_EQ(g.project().filePath, path);
  EXPECT_TRUE(g.project().changed);
  g.window->unlock_window();
  EXPECT_FALSE(g.window->busy());
}

TEST(MainWindow, BaudHotKeysWorkOnlyAfterAltB) {
  GuiFixture g;
  g.start();
  const int32_t before = g.program.settings.baudRate;
  QTest::keyClick(g.window.get(), Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(g.program.settings.baudRate, before);
  QTest::keyClick(g.window.get(), Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(g.window->baud_hot_keys_unlocked());
  QTest::keyClick(g.window.get(), Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(g.program.settings.baudRate, 230400);
  EXPECT_NE(g.home.read("soundmodul.ini").find("BAUDRATE=230400"), std::string::npos);
}

TEST(MainWindow, PageSwitchingMarksNothingChanged) {
  GuiFixture g;
  g.start(g.write_project("p.qtx", "line 1\r\nline 2"));
  for (int page : {7, 6, 5, 4, 3, 2, 1, 7}) {
    g.window->show_page(page);
    EXPECT_EQ(g.window->page(), page);
  }
  EXPECT_FALSE(g.project().changed);
  EXPECT_EQ(g.project().notes, "line 1\r\nline 2");
}

TEST(MainWindow, EditingTheNotesChangesTheProject) {
  GuiFixture g;
  g.start(g.write_project("p.qtx"));
  g.window->show_page(7);
  auto* notes = g.window->findChild<QWidget*>("txt_notiz");
  ASSERT_NE(notes, nullptr);
  QTest::keyClicks(notes, "Hi");
  EXPECT_EQ(g.project().notes, "Hi");
  EXPECT_TRUE(g.project().changed);
}

TEST(MainWindow, LanguageMenuReloadsTheCaptions) {
  GuiFixture g;
  g.start();
  auto* tabs = g.window->findChild<QTabWidget*>("xts_main");
  ASSERT_NE(tabs, nullptr);
  for (int entry : {0, 1}) {
    g.trigger(entry == 0 ? "mnu_sprache_nr(0)" : "mnu_sprache_nr(1)");
    EXPECT_EQ(g.program.settings.language, entry == 0 ? "Deutsch" : "English");
    EXPECT_EQ(tabs->tabText(6), qt(g.program.texts.text(21)));
    EXPECT_TRUE(g.action(entry == 0 ? "mnu_sprache_nr(0)" : "mnu_sprache_nr(1)")->isChecked());
    // Qt's own buttons (message boxes, input boxes, file dialogs) follow the language too.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              entry == 0 ? "Abbrechen" : "Cancel");
    EXPECT_EQ(g.action("mnu_bearbeiten_undo")->text(), qt(g.program.texts.text(1531)));
  }
}

TEST(MainWindow, SdCommandsFollowTheCardInTheChosenDrive) {
  struct Case {
    DriveInfo drive;
    bool present;
  };
  const Case cases[] = {{{true, "QTX", 15'523'000'000}, true},
                        {{true, "QTX", 0}, false},
                        {{false, "DISK", 500'000'000'000}, false}};
  for (const Case& c : cases) {
    GuiFixture g;
    g.start();
    g.program.settings.sdDrive = g.files.path();
    g.window->set_drive_probe([&](const std::string&) { return c.drive; });
    g.window->poll_sd_card();
    EXPECT_EQ(g.window->sd_card_present(), c.present);
    EXPECT_EQ(g.action("Toolbar1_SD_Card")->isEnabled(), c.present);
    EXPECT_EQ(g.window->findChild<QPushButton*>("cmd_daten_uebertragen(0)")->isEnabled(),
              c.present);
    if (c.present) {
      EXPECT_EQ(g.program.settings.sdCardSize, c.drive.size);
      // The SD button writes the whole card: images, sound list and the project backup.
      g.window->findChild<QPushButton*>("cmd_daten_uebertragen(0)")->click();
      for (const char* name : {"config.cfg", "a_seq.cfg", "f_seq.cfg", "sounds.cfg", "projekt.bak"})
        EXPECT_TRUE(g.files.exists(name)) << name;
    }
  }
}

TEST(MainWindow, ChosenFolderIsWrittenLikeACardButNeverFormattedOrLabelled) {
  GuiFixture g;
  g.start();
  g.window->set_folder_chooser([&g] { return qt(g.files.path()); });
  emit g.window->findChild<QMenu*>("mnu_sdcard")->aboutToShow();
  g.trigger("mnu_sdcard_folder");
  EXPECT_TRUE(g.window->sd_card_present());
  EXPECT_TRUE(g.action("mnu_sdcard_format")->isEnabled());

  // Format and F11 refuse a folder with the reason, before any question.
  g.trigger("mnu_sdcard_format");
  QTest::keyClick(g.window.get(), Qt::Key_F11);
  ASSERT_EQ(g.messages.size(), 2u);
  for (const MessageRequest& m : g.messages) {
    EXPECT_EQ(m.icon, MessageIcon::Critical);
    EXPECT_EQ(m.text.rfind(g.program.session.text(1755), 0), 0u) << m.text;
    EXPECT_NE(m.text.find(g.files.path().substr(0, g.files.path().size() - 1)), std::string::npos);
  }
  EXPECT_FALSE(g.files.exists("config.cfg"));

  g.window->findChild<QPushButton*>("cmd_daten_uebertragen(0)")->click();
  for (const char* name : {"config.cfg", "sounds.cfg", "projekt.bak"})
    EXPECT_TRUE(g.files.exists(name)) << name;
}

TEST(MainWindow, EntriesWithoutTheirWindowSayTheyAreNotAvailable) {
  GuiFixture g;
  g.start();
  g.trigger("mnu_datei_sonarik_laden");
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].icon, MessageIcon::Information);
  EXPECT_NE(g.messages[0].text.find(g.program.texts.text(1761)), std::string::npos);
}

TEST(MainWindow, CheckProjectShowsTheFindingsAlsoWhenThereAreNone) {
  GuiFixture g;
  g.start();
  g.trigger("mnu_datei_check");
  auto* list = g.window->findChild<QListWidget*>("lst_findings");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  // A new project has no sound for its first driving stage: the check says so, and nothing else.
  const auto findings = check_project(g.project(), g.program.session);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(list->count(), static_cast<int>(findings.size()));
  EXPECT_TRUE(g.messages.empty());

  FindingsWindow empty(g.window.get(), [](const Finding&) {});
  empty.show_findings({}, g.program.session);
  auto* emptyList = empty.findChild<QListWidget*>("lst_findings");
  ASSERT_EQ(emptyList->count(), 1);
  EXPECT_EQ(emptyList->item(0)->text().toStdString(), g.program.texts.text(1510));
}

// The manual's box says what is wrong: a missing file or a language without a manual, not a
// PDF viewer that nobody asked for.
TEST(MainWindow, ManualBoxNamesTheMissingFile) {
  GuiFixture g;
  g.start();
  g.program.session.texts = LanguageTable::numbered();
  struct Case {
    const char* language;
    std::string text;
  };
  const Case cases[] = {
      {"English", "<322>\n\n<1800>" + g.program.languageFolder + "Soundfahrtregler_QTX-1_GB.pdf"},
      {"Dansk", "<322>\n\n<1801>"},
  };
  for (const Case& c : cases) {
    g.messages.clear();
    g.program.session.settings.language = c.language;
    g.trigger("mnu_hilfe_bedienungsanleitung");
    ASSERT_EQ(g.messages.size(), 1u) << c.language;
    EXPECT_EQ(g.messages[0].text, c.text) << c.language;
  }
}

}  // namespace
}  // namespace sonarik
