#include "core/project_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace sonarik
