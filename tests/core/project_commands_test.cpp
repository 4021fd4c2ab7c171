#include "core/project_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/version.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {
namespace fs = std::filesystem;

using testing::TempFolder;
using testing::TestSession;

const std::string kProjectText = "[SOUNDMODUL]\r\nVERSION=QTX-1 Sonarik V1.40a\r\n";

// A session, a folder for the files of the test and the project as the program holds it after
// start-up.
struct Commands {
  TestSession t;
  TempFolder folder;
  Project project = testing::new_project();

  void make_folder(const std::string& name) const { fs::create_directories(folder.file(name)); }
};

TEST(ProjectCommands, SaveWithoutPathAsksForOneAndCancelKeepsTheEdits) {
  for (bool changed : {true, false}) {
    Commands m;
    m.t.settings.projectDir = m.folder.path();
    m.project.changed = changed;
    EXPECT_FALSE(command_save(m.project, m.t.session));
    ASSERT_EQ(m.t.host.dialogs.size(), 1u);
    EXPECT_EQ(m.t.host.dialogs[0].startFolder, m.folder.path());
    EXPECT_EQ(m.t.host.dialogs[0].defaultExtension, "qtx");
    EXPECT_EQ(m.t.host.dialogs[0].filter, "<279>");
    EXPECT_EQ(m.project.changed, changed);
    EXPECT_TRUE(m.project.filePath.empty());
    EXPECT_EQ(m.folder.listing(), "");
  }
}

TEST(ProjectCommands, SaveAsProposesTheProjectNameButNeverASoundName) {
  struct Case {
    std::string filePath;
    std::string proposal;
  };
  for (const Case& c : {Case{"/p/truck.qtx", "truck.qtx"}, Case{"/p/Horn.WAV", ""}, Case{"", ""}}) {
    Commands m;
    m.project.filePath = c.filePath;
    EXPECT_FALSE(command_save_as(m.project, m.t.session));
    ASSERT_EQ(m.t.host.dialogs.size(), 1u);
    EXPECT_EQ(m.t.host.dialogs[0].fileName, c.proposal) << c.filePath;
  }
}

TEST(ProjectCommands, OpenAsksAboutUnsavedChangesFirst) {
  struct Case {
    const char* what;
    bool hasPath;
    Answer answer;
    bool savedFirst;
    bool opened;
  };
  for (const Case& c : {Case{"yes saves, then opens", true, Answer::Yes, true, true},
                        Case{"no opens without saving", true, Answer::No, false, true},
                        Case{"cancel keeps everything", true, Answer::Cancel, false, false},
                        Case{"yes whose save dialog is cancelled keeps everything", false,
                             Answer::Yes, false, false}}) {
    Commands m;
    m.folder.write("other.qtx", kProjectText);
    const std::string mine = c.hasPath ? m.folder.file("mine.qtx") : "";
    const std::string other = m.folder.file("other.qtx");
    m.t.settings.projectDir = "/start/";
    m.project.filePath = mine;
    m.project.notes = "edited";
    m.project.changed = true;
    m.t.host.answers = {c.answer};
    m.t.host.openChoices = {other};

    EXPECT_EQ(command_open(m.project, m.t.session), c.opened) << c.what;
    ASSERT_FALSE(m.t.host.messages.empty()) << c.what;
    const testing::RecordedMessage& question = m.t.host.messages[0];
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(question.title, "<271>");
    EXPECT_EQ(question.text, c.hasPath ? "<273>" + mine + "<274>" : "<272>") << c.what;
    EXPECT_EQ(m.folder.exists("mine.qtx"), c.savedFirst) << c.what;
    if (c.savedFirst) {
      EXPECT_NE(m.folder.read("mine.qtx").find("edited"), std::string::npos);
    }
    EXPECT_EQ(m.t.host.openChoices.empty(), c.opened) << c.what;  // the dialog came only then
    if (c.opened) {
      const FileDialogRequest& dialog = m.t.host.dialogs.back();
      EXPECT_EQ(dialog.startFolder, c.savedFirst ? m.folder.path() : "/start/") << c.what;
      EXPECT_EQ(dialog.defaultExtension, "plw");
      EXPECT_EQ(dialog.filter, "<279>");
    }
    EXPECT_EQ(m.project.filePath, c.opened ? other : mine) << c.what;
    EXPECT_EQ(m.project.notes, c.opened ? "" : "edited") << c.what;
    EXPECT_EQ(m.project.changed, !c.opened) << c.what;
  }
}

TEST(ProjectCommands, CardBackupFolderIsRecognisedExactly) {
  struct Case {
    std::string card;
    std::string path;
    bool backup;
  };
  for (const Case& c :
       {Case{"/media/card", "/media/card/backup/p.qtx", true},
        Case{"/media/card/", "/media/card/backup/p.qtx", true},
        Case{"/media/card", "/media/card/p.qtx", false},
        Case{"/media/card", "/media/card/backup/old/p.qtx", false},
        Case{"/media/card", "/media/card2/backup/p.qtx", false},
        Case{"/media/card", "/media/card/Backup/p.qtx", false}, Case{"", "/backup/p.qtx", false}}) {
    TestSession t;
    t.settings.sdDrive = c.card;
    EXPECT_EQ(is_card_backup_file(t.session, c.path), c.backup) << c.card << " " << c.path;
  }
}

TEST(ProjectCommands, OpenRefusesTheCardsBackupProject) {
  struct Case {
    std::string file;
    bool refused;
  };
  for (const Case& c : {Case{"card/backup/p.qtx", true}, Case{"card/p.qtx", false}}) {
    Commands m;
    m.make_folder("card/backup");
    m.folder.write(c.file, kProjectText);
    m.t.settings.sdDrive = m.folder.file("card");
    m.t.host.openChoices = {m.folder.file(c.file)};
    EXPECT_EQ(command_open(m.project, m.t.session), !c.refused) << c.file;
    if (c.refused) {
      ASSERT_EQ(m.t.host.messages.size(), 1u);
      EXPECT_EQ(m.t.host.messages[0].icon, MessageIcon::Critical);
      EXPECT_EQ(m.t.host.messages[0].title, "");
      EXPECT_EQ(m.t.host.messages[0].text, "<546>\n\n<547>");
      EXPECT_TRUE(m.t.host.statuses.empty());  // the loader never started
    }
    EXPECT_EQ(m.project.filePath, c.refused ? "" : m.folder.file(c.file));
  }
}

TEST(ProjectCommands, SaveAsRefusesTargetsBelowTheInstallFolder) {
  struct Case {
    std::string chosen;
    std::string written;
  };  // nothing written: refused
  for (const Case& c :
       {Case{"bin/p.qtx", ""}, Case{"bin/sub/p.qtx", ""}, Case{"bin2/../bin/p.qtx", ""},
        Case{"bin2/p.qtx", "bin2/p.qtx"}, Case{"bin2/p", "bin2/p.qtx"}}) {
    Commands m;
    m.make_folder("bin/sub");
    m.make_folder("bin2");
    m.t.settings.installFolder = m.folder.file("bin");
    m.project.changed = true;
    m.t.host.saveChoices = {m.folder.file(c.chosen)};
    const bool refused = c.written.empty();

    EXPECT_EQ(command_save_as(m.project, m.t.session), !refused) << c.chosen;
    if (refused) {
      ASSERT_EQ(m.t.host.messages.size(), 1u) << c.chosen;
      const testing::RecordedMessage& warning = m.t.host.messages[0];
      EXPECT_EQ(warning.icon, MessageIcon::Warning);
      EXPECT_EQ(warning.title, "<275>");
      EXPECT_EQ(warning.text, "<276>" + folder_part(m.folder.file(c.chosen)) + "<277>\n\n<278>");
      EXPECT_FALSE(m.folder.exists(c.chosen));
      EXPECT_TRUE(m.project.changed);
      EXPECT_TRUE(m.project.filePath.empty());
    } else {
      const std::string target = m.folder.file(c.written);
      EXPECT_TRUE(m.folder.exists(c.written)) << c.chosen;
      EXPECT_EQ(m.project.filePath, target);
      EXPECT_FALSE(m.project.changed);
      EXPECT_EQ(m.t.settings.projectDir, folder_part(target));
      EXPECT_EQ(m.t.settings.soundDir, folder_part(target));
    }
  }
}

TEST(ProjectCommands, RecentEntryLoadsOnlyAnExistingFile) {
  struct Case {
    int n;
    bool opened;
    std::vector<std::string> titles;
  };
  // Entry 1 was deleted, entry 2 is empty, entry 3 exists.
  for (const Case& c : {Case{1, false, {"<271>", "<631>"}}, Case{2, false, {}},
                        Case{3, true, {"<271>"}}, Case{0, false, {}}, Case{9, false, {}}}) {
    Commands m;
    m.folder.write("kept.qtx", kProjectText);
    m.t.settings.recentFiles[0] = m.folder.file("gone.qtx");
    m.t.settings.recentFiles[2] = m.folder.file("kept.qtx");
    m.project.filePath = m.folder.file("mine.qtx");
    m.project.notes = "edited";
    m.project.cv.set(50, 9);
    m.project.changed = true;
    m.t.host.answers = {Answer::No};

    EXPECT_EQ(command_open_recent(m.project, m.t.session, c.n), c.opened) << c.n;
    std::vector<std::string> titles;
    for (const auto& message : m.t.host.messages) titles.push_back(message.title);
    EXPECT_EQ(titles, c.titles) << c.n;
    EXPECT_EQ(m.project.filePath, m.folder.file(c.opened ? "kept.qtx" : "mine.qtx")) << c.n;
    EXPECT_EQ(m.project.notes, c.opened ? "" : "edited") << c.n;
    EXPECT_EQ(m.project.changed, !c.opened) << c.n;
    if (!c.opened) {
      EXPECT_EQ(m.project.cv.value(50), 9) << c.n;
    }
  }
}

TEST(ProjectCommands, NewProjectLeavesAFreshUnchangedProjectWithoutPath) {
  for (Answer answer : {Answer::No, Answer::Cancel}) {
    const bool made = answer == Answer::No;
    Commands m;
    m.project.filePath = m.folder.file("mine.qtx");
    m.project.projectFolder = m.folder.path();
    m.project.cv.set(50, 9);
    m.project.changed = true;
    m.t.host.answers = {answer};

    EXPECT_EQ(command_new_project(m.project, m.t.session), made);
    EXPECT_EQ(m.project.cv.value(50), made ? 0 : 9);
    EXPECT_EQ(m.project.filePath.empty(), made);
    EXPECT_EQ(m.project.projectFolder.empty(), made);
    EXPECT_EQ(m.project.changed, !made);
    EXPECT_FALSE(m.project.loading);
    if (made) {
      EXPECT_EQ(m.t.host.captions, std::vector<std::string>{std::string(kVersionText)});
      EXPECT_EQ(m.t.host.folderLabels, std::vector<std::string>{""});
      ASSERT_FALSE(m.t.host.statuses.empty());
      EXPECT_EQ(m.t.host.statuses.back(), "");
    } else {
      EXPECT_TRUE(m.t.host.captions.empty());
    }
  }
}

TEST(ProjectCommands, ResetAsksFirstAboveGroupFive) {
  struct Case {
    int group;
    int cv;
    std::optional<Answer> answer;  // none: not asked
    bool changedBefore;
    double after;
    bool changedAfter;
  };
  for (const Case& c :
       {Case{7, 50, Answer::No, false, 9, false}, Case{7, 50, Answer::No, true, 9, true},
        Case{7, 50, Answer::Yes, false, 0, true}, Case{2, 486, std::nullopt, false, 1000, true}}) {
    Commands m;
    m.project.cv.set(c.cv, 9);
    m.project.changed = c.changedBefore;
    if (c.answer) m.t.host.answers = {*c.answer};

    EXPECT_EQ(command_reset_group(m.project, m.t.session, c.group), c.after != 9);
    EXPECT_EQ(m.project.cv.value(c.cv), c.after) << c.group;
    EXPECT_EQ(m.project.changed, c.changedAfter) << c.group;
    ASSERT_EQ(m.t.host.messages.size(), c.answer ? 1u : 0u) << c.group;
    if (c.answer) {
      EXPECT_EQ(m.t.host.messages[0].title, "<691>");
      EXPECT_EQ(m.t.host.messages[0].text, "<692>");
      EXPECT_EQ(m.t.host.messages[0].buttons, MessageButtons::YesNo);
    }
  }
}

TEST(MaintenanceBatches, PlwFilesBecomeLoadableProjectFiles) {
  TestSession t;
  TempFolder root;
  TempFolder sounds;
  sounds.write("horn.wav", testing::make_wav(1, 44100, 16, 100));
  fs::create_directory(root.file("a"));
  fs::create_directory(root.file("b"));
  const std::string old = "[SOUNDMODUL]\r\nVERSION=PLW-RC-2 V1.30\r\n[SOUND001]\r\nFILENAME=" +
                          sounds.file("horn.wav") + "\r\n[CV]\r\nCV220=7\r\n";
  root.write("top.plw", "[SOUNDMODUL]\r\nVERSION=PLW-RC-2 V1.30\r\n");
  root.write("a/old.plw", old);
  root.write("b/upper.PLW", old);
  t.host.answers = {Answer::Yes};  // gather the sound into the project's folder

  EXPECT_EQ(convert_plw_files(t.session, root.path()), 2);
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].title, "<306>");
  EXPECT_TRUE(root.exists("top.qtx"));
  EXPECT_TRUE(root.exists("a/horn.wav"));
  EXPECT_FALSE(root.exists("b/upper.qtx"));
  EXPECT_EQ(root.read("b/upper.PLW"), old);

  TestSession check;
  Project converted = testing::new_project();
  ASSERT_TRUE(load_project(converted, check.session, root.file("a/old.qtx")));
  EXPECT_EQ(converted.fileVersionNumber, 140);
  EXPECT_EQ(converted.cv.value(512), 7);  // the old family's conversion was kept
  EXPECT_EQ(converted.cv.value(220), 0);
  EXPECT_EQ(converted.slot(1).fileName, root.file("a/horn.wav"));
}

TEST(MaintenanceBatches, UmlautsAreSpelledOutInSoundNamesAndFiles) {
  TestSession t;
  TempFolder root;
  fs::create_directory(root.file("s"));
  // Windows-1252 in the project file; the capital is left alone.
  root.write("s/p.qtx",
             "[SOUND001]\r\nFILENAME=Gr\xFC\xDF.wav\r\nBESCHREIBUNG=Gr\xFC\xDF\n"
             "FILENAME=B\xE4r \xF6l \xC4.wav");
  // UTF-8 in the file names; "?" stands for a sharp s.
  for (const char* name : {"Gr\xC3\xBC\xC3\x9F.wav", "a?b.wav", "\xC3\x96l.wav", "B\xC3\xA4r.wav"})
    root.write(std::string("s/") + name, "");
  root.write("s/Baer.wav", "kept");

  EXPECT_EQ(convert_umlaut_names(t.session, root.path()), 1);
  EXPECT_EQ(root.read("s/p.qtx"),
            "[SOUND001]\r\nFILENAME=Gruess.wav\r\nBESCHREIBUNG=Gr\xFC\xDF\r\n"
            "FILENAME=Baer oel \xC4.wav\r\n");
  for (const char* name : {"Gruess.wav", "assb.wav", "\xC3\x96l.wav", "B\xC3\xA4r.wav"})
    EXPECT_TRUE(root.exists(std::string("s/") + name)) << name;
  EXPECT_FALSE(root.exists("s/a?b.wav"));
  EXPECT_EQ(root.read("s/Baer.wav"), "kept");  // never overwritten
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].icon, MessageIcon::Warning);
}

TEST(MaintenanceBatches, StandardAssignmentFollowsTheSoundSetKind) {
  struct Case {
    std::string folder;
    int cv248;
    int cv150;
    int cv620;
    int cv621;
  };
  const std::vector<Case> cases = {{"Panzer Tiger", 34, 2, 0, 0},
                                   {"Lok V200", 34, 0, 0, 0},
                                   {"panzer", 53, 5, 13, 14},  // names compare with case
                                   {"Truck", 53, 5, 13, 14}};
  TestSession t;
  TempFolder root;
  const std::string text = kProjectText + "[CV]\r\nCV150=99\r\nCV999=5\r\n[NOTE]\r\nX=n\r\n";
  for (const Case& c : cases) {
    fs::create_directory(root.file(c.folder));
    root.write(c.folder + "/p.qtx", text);
  }

  EXPECT_EQ(write_standard_assignment(t.session, root.path()), 4);
  for (const Case& c : cases) {
    IniFile ini;
    ASSERT_TRUE(ini.load(root.file(c.folder + "/p.qtx")));
    EXPECT_EQ(ini.value("CV", "CV248"), std::to_string(c.cv248)) << c.folder;
    EXPECT_EQ(ini.value("CV", "CV150"), std::to_string(c.cv150)) << c.folder;
    EXPECT_EQ(ini.value("CV", "CV620"), std::to_string(c.cv620)) << c.folder;
    EXPECT_EQ(ini.value("CV", "CV621"), std::to_string(c.cv621)) << c.folder;
    for (auto [key, value] : {std::pair{"CV232", "1"},
                              {"CV516", "7"},
                              {"CV486", "1000"},
                              {"CV633", "50"},
                              {"CV047", "50"},
                              {"CV999", "5"}})
      EXPECT_EQ(ini.value("CV", key), value) << c.folder << " " << key;
    EXPECT_EQ(ini.value("SOUNDMODUL", "VERSION"), kVersionText);
    EXPECT_EQ(ini.value("NOTE", "X"), "n");
  }
}

}  // namespace
}  // namespace sonarik
