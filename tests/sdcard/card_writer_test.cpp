// The SD command: its refusals, its order and what a complete write leaves on the card.
#include "sdcard/card_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "sdcard/card_backup.h"
#include "tests/sdcard/card_project.h"
#include "tests/support/file_size_limit.h"

namespace sonarik {
namespace {

using testing::TempFolder;
using testing::TestSession;

struct CardWriterTest : ::testing::Test {
  TestSession ts;
  TempFolder sounds;
  TempFolder card;
  Project project = testing::two_slot_project(ts, sounds);

  CardTarget target() const { return {card.path(), folder_drive_info(card.path()), "", {}, {}}; }
};

TEST_F(CardWriterTest, WritesACompleteCard) {
  ASSERT_TRUE(write_project_to_card(project, ts.session, target()));
  EXPECT_FALSE(ts.session.ops.transferFailed);
  EXPECT_EQ(card.listing(),
            "001.raw 002.raw a_seq.cfg backup config.cfg defrag.cfg f_seq.cfg plw.cfg projekt.bak "
            "sounds.cfg");
  EXPECT_EQ(card.read("defrag.cfg"), "1\r\n");
  for (const char* name :
       {"backup/engine.wav", "backup/horn.wav", "backup/sounds.cfg", "backup/two.qtx"})
    EXPECT_TRUE(card.exists(name)) << name;
  EXPECT_EQ(card.read("backup/sounds.cfg"), card.read("sounds.cfg"));
  // The card's project names its sounds bare, so the import finds them beside the new project.
  EXPECT_NE(card.read("projekt.bak").find("horn.wav"), std::string::npos);
  EXPECT_EQ(card.read("projekt.bak").find(sounds.path()), std::string::npos);
}

TEST_F(CardWriterTest, ASecondWriteCopiesNoSoundIntoTheBackup) {
  ASSERT_TRUE(write_project_to_card(project, ts.session, target()));
  std::filesystem::remove(card.file("backup/horn.wav"));
  ASSERT_TRUE(write_project_to_card(project, ts.session, target()));
  EXPECT_FALSE(card.exists("backup/horn.wav"));
  EXPECT_EQ(card.read("defrag.cfg"), "2\r\n");
}

// An unchanged project costs the card (and the wait for it) nothing but the write counter.
TEST_F(CardWriterTest, AnUnchangedSecondWriteReplacesOnlyTheCounter) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(write_project_to_card(project, ts.session, target()));
  const auto files = [&] {
    std::map<std::string, std::pair<ino_t, std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(card.path())) {
      struct stat info {};
      ::stat(entry.path().c_str(), &info);
      const std::string name = fs::relative(entry.path(), card.path()).string();
      found[name] = {info.st_ino, entry.is_regular_file() ? card.read(name) : ""};
    }
    return found;
  };
  auto before = files();
  ASSERT_TRUE(write_project_to_card(project, ts.session, target()));
  auto after = files();
  EXPECT_NE(after["defrag.cfg"], before["defrag.cfg"]);
  before.erase("defrag.cfg");
  after.erase("defrag.cfg");
  EXPECT_EQ(after, before);
}

// Killed or failing in the middle of a copy, the backup keeps the older copy of the sound whole.
TEST_F(CardWriterTest, ABackupCopyThatFailsKeepsTheOlderCopy) {
  ASSERT_TRUE(write_project_to_card(project, ts.session, target()));
  const std::string older = card.read("backup/horn.wav");
  sounds.write("horn.wav", testing::make_wav(1, 44100, 16, 100000));
  check_sound_files(project, ts.session);
  {
    // The copy runs into a limit on the size of files this process writes.
    testing::FileSizeLimit limit(older.size() + 4096);
    EXPECT_FALSE(backup_to_card(project, ts.session, card.path()));
  }
  EXPECT_EQ(card.read("backup/horn.wav"), older);
  // No temporary of the failed copy is left.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(card.file("backup")))
    ++entries;
  EXPECT_EQ(entries, 4u);
  EXPECT_TRUE(backup_to_card(project, ts.session, card.path()));
  EXPECT_EQ(card.read("backup/horn.wav"), sounds.read("horn.wav"));
}

TEST_F(CardWriterTest, RefusesWithoutACard) {
  CardTarget missing = target();
  missing.drive = {};
  EXPECT_FALSE(write_project_to_card(project, ts.session, missing));
  EXPECT_TRUE(ts.session.ops.transferFailed);
  ASSERT_EQ(ts.host.messages.size(), 1u);
  EXPECT_EQ(ts.host.messages[0].text, "<339>");
  EXPECT_EQ(card.listing(), "");
}

TEST_F(CardWriterTest, RefusesAReadOnlyCard) {
  namespace fs = std::filesystem;
  fs::permissions(card.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool written = write_project_to_card(project, ts.session, target());
  fs::permissions(card.path(), fs::perms::owner_all);
  EXPECT_FALSE(written);
  EXPECT_TRUE(ts.session.ops.transferFailed);
  ASSERT_EQ(ts.host.messages.size(), 1u);
  EXPECT_EQ(ts.host.messages[0].text.rfind("State: 33\nError: 70\n", 0), 0u)
      << ts.host.messages[0].text;
  EXPECT_NE(ts.host.messages[0].text.find("\n\n<449>\n<450>\n<451>"), std::string::npos);
  EXPECT_EQ(card.listing(), "");
}

TEST_F(CardWriterTest, AFailedImageBuildStopsBeforeTheCardIsTouched) {
  project.cv.set(181, 300);
  EXPECT_FALSE(write_project_to_card(project, ts.session, target()));
  EXPECT_TRUE(ts.session.ops.transferFailed);
  EXPECT_EQ(card.listing(), "");
}

TEST_F(CardWriterTest, AFormatAtTheEndIsFollowedByAFreshWrite) {
  card.write("defrag.cfg", "100");
  ts.host.answers.push_back(Answer::Yes);
  CardTarget formatted = target();
  int formats = 0;
  formatted.format = [&] {
    ++formats;
    std::filesystem::remove_all(card.path());
    std::filesystem::create_directory(card.path());
    return true;
  };
  ASSERT_TRUE(write_project_to_card(project, ts.session, formatted));
  EXPECT_EQ(formats, 1);
  EXPECT_TRUE(card.exists("projekt.bak"));
  EXPECT_TRUE(card.exists("001.raw"));
  EXPECT_EQ(card.read("defrag.cfg"), "1\r\n");
}

TEST_F(CardWriterTest, ACardGoneAfterItsFormatIsNotWrittenAgain) {
  card.write("defrag.cfg", "100");
  ts.host.answers.push_back(Answer::Yes);
  CardTarget formatted = target();
  formatted.format = [] { return true; };
  formatted.probe = [](const std::string&) { return DriveInfo{}; };
  EXPECT_FALSE(write_project_to_card(project, ts.session, formatted));
  EXPECT_TRUE(ts.session.ops.transferFailed);
  ASSERT_FALSE(ts.host.messages.empty());
  EXPECT_EQ(ts.host.messages.back().text, "<339>");
}

}  // namespace
}  // namespace sonarik
