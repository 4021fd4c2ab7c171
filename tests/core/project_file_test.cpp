#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/cv_catalogue.h"
#include "core/defaults.h"
#include "core/file_io.h"
#include "core/profile.h"
#include "core/project_io.h"
#include "core/text.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::full_project;
using testing::new_project;
using testing::TestSession;

TEST(CvCatalogue, HoldsEachSettingOnceWithRunsInFileOrder) {
  auto all = cv_catalogue();
  std::set<int> seen;
  int lastRun = 0;
  for (const CvEntry& e : all) {
    EXPECT_TRUE(seen.insert(e.cv).second) << e.cv;
    EXPECT_GE(e.run, lastRun) << e.cv;
    lastRun = e.run;
  }
  EXPECT_EQ(all.front().cv, 4);
  EXPECT_EQ(all[all.size() - 1].cv, highest_cv());  // the store ends with the file
  EXPECT_EQ(find_cv(217), nullptr);                 // CV217 is derived, never stored
}

TEST(ProjectFileText, HasTheFixedLayout) {
  Project p = new_project();
  p.slot(1).fileName = "/music/horn.wav";
  p.slot(2).fileName = "/proj/idle.wav";
  p.slot(3).outputs = -32768;
  p.notes = "first line\r\nsecond line  ";
  p.cv.set(96, 1.5);
  const std::string text = project_file_text(p, "/proj/", SaveMode::Interactive, ',');
  EXPECT_EQ(text.rfind("[SOUNDMODUL]\r\nVERSION=QTX-1 Sonarik V1.40a\r\n[SOUND001]\r\n", 0), 0u);
  EXPECT_NE(text.find("FILENAME=/music/horn.wav\r\n"), std::string::npos);
  EXPECT_NE(text.find("FILENAME=idle.wav\r\n"), std::string::npos);
  EXPECT_NE(text.find("AUSGANG=-32768\r\n"), std::string::npos);
  EXPECT_NE(text.find("CV096=1,50\r\n"), std::string::npos);
  EXPECT_NE(text.find("CV082=142.5\r\n"), std::string::npos);
  EXPECT_NE(text.find("Notiz=first line\x19second line\r\n"), std::string::npos);
  EXPECT_NE(text.find("[A_SEQ 01]\r\nSTEPS=10\r\nLOOP_START=1\r\nLOOP_STOP=10\r\nSOFORTSTOP=0\r\n"
                      "AUSGANG=0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("[S_SEQ_POS_1]\r\nS01=1,500 ms\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");  // one empty line ends the file
  const std::string backup = project_file_text(p, "/card/backup/", SaveMode::Backup, ',');
  EXPECT_NE(backup.find("FILENAME=horn.wav\r\n"), std::string::npos);
}

TEST(ProjectFileText, SoundInASubfolderOrOtherCaseKeepsItsFullPath) {
  Project p = new_project();
  p.slot(1).fileName = "/proj/sub/a.wav";
  p.slot(2).fileName = "/PROJ/b.wav";
  const std::string text = project_file_text(p, "/proj/", SaveMode::Interactive, ',');
  EXPECT_NE(text.find("FILENAME=/proj/sub/a.wav\r\n"), std::string::npos);
  EXPECT_NE(text.find("FILENAME=/PROJ/b.wav\r\n"), std::string::npos);
}

// `project` saved as `name` in `work` and loaded into a project at its start-up values.
Project saved_and_loaded(Project project, TestSession& t, const testing::TempFolder& work,
                         const std::string& name) {
  EXPECT_TRUE(save_project(project, t.session, work.file(name)));
  Project loaded;
  apply_startup_values(loaded);
  EXPECT_TRUE(load_project(loaded, t.session, work.file(name)));
  return loaded;
}

TEST(ProjectRoundTrip, LoadOfSaveKeepsEveryField) {
  TestSession t;
  testing::TempFolder work;
  const Project original = full_project();
  const Project loaded = saved_and_loaded(original, t, work, "p.qtx");
  for (int n = 1; n <= kSlotCount; ++n) {
    EXPECT_EQ(loaded.slot(n).description, original.slot(n).description);
    EXPECT_EQ(loaded.slot(n).outputs, original.slot(n).outputs);
    EXPECT_EQ(loaded.slot(n).sequenceFlags, original.slot(n).sequenceFlags);
    EXPECT_EQ(loaded.slot(n).mode, original.slot(n).mode);
    EXPECT_EQ(loaded.slot(n).volume, original.slot(n).volume);
  }
  for (const CvEntry& e : cv_catalogue())
    EXPECT_DOUBLE_EQ(loaded.cv.value(e.cv), original.cv.value(e.cv)) << cv_key(e.cv);
  EXPECT_EQ(loaded.outputSequences, original.outputSequences);
  EXPECT_EQ(loaded.functionSequences, original.functionSequences);
  EXPECT_EQ(loaded.servoSequence, original.servoSequence);
  EXPECT_EQ(loaded.notes, original.notes);
  EXPECT_EQ(loaded.outputRemarks, original.outputRemarks);
  EXPECT_EQ(loaded.fileVersionNumber, 140);
  EXPECT_EQ(loaded.filePath, work.file("p.qtx"));
  EXPECT_FALSE(loaded.changed);
}

// A file whose keys stand in another order and case (edited by hand, written by another tool)
// loads into the same project as the one this program writes: the full project and the example.
TEST(ProjectRoundTrip, KeysInAnyOrderAndCaseLoadTheSame) {
  std::string example;
  ASSERT_TRUE(read_file_bytes(SONARIK_SOURCE_DIR "/examples/truck/truck.qtx", example));
  const std::string full =
      utf8_to_cp1252(project_file_text(full_project(), "/p/", SaveMode::Interactive, ','));
  for (const std::string& text : {full, example}) {
    // Each section's key lines reversed, and every key in lower case.
    std::string shuffled;
    std::vector<std::string> keys;
    auto flush = [&] {
      for (auto k = keys.rbegin(); k != keys.rend(); ++k) shuffled += *k + "\r\n";
      keys.clear();
    };
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find("\r\n", at), text.size());
      std::string line = text.substr(at, end - at);
      at = end + 2;
      if (line.empty() || line[0] == '[') {
        flush();
        shuffled += line + "\r\n";
        continue;
      }
      for (size_t i = 0; i < line.find('='); ++i)
        line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
      keys.push_back(line);
    }
    flush();
    ASSERT_NE(shuffled, text);
    TestSession t;
    Project inOrder, reordered;
    ASSERT_TRUE(load_project_bytes(inOrder, t.session, "/p/p.qtx", text, false));
    ASSERT_TRUE(load_project_bytes(reordered, t.session, "/p/p.qtx", shuffled, false));
    EXPECT_EQ(project_file_text(reordered, "/p/", SaveMode::Interactive, ','),
              project_file_text(inOrder, "/p/", SaveMode::Interactive, ','));
  }
}

// A new project must hold only values the loader keeps: otherwise opening it and saving it
// again would quietly change settings the user never touched.
TEST(ProjectRoundTrip, NewProjectSurvivesLoadAndSaveByteForByte) {
  TestSession t;
  testing::TempFolder work;
  Project reopened = saved_and_loaded(new_project(), t, work, "new.qtx");
  ASSERT_TRUE(save_project(reopened, t.session, work.file("again.qtx")));
  EXPECT_EQ(work.read("again.qtx"), work.read("new.qtx"));
}

TEST(ProjectSave, SavingTwiceGivesIdenticalBytesAndClearsChanged) {
  TestSession t;
  testing::TempFolder work;
  Project p = full_project(work.path());
  p.changed = true;
  ASSERT_TRUE(save_project(p, t.session, work.file("a.qtx")));
  const std::string first = work.read("a.qtx");
  ASSERT_TRUE(save_project(p, t.session, work.file("a.qtx")));
  EXPECT_EQ(work.read("a.qtx"), first);
  EXPECT_NE(first.find("Slot 1 Ger\xE4usch"), std::string::npos);  // Windows-1252 on disk
  EXPECT_FALSE(p.changed);
  EXPECT_EQ(p.filePath, work.file("a.qtx"));
  EXPECT_EQ(t.settings.recentFiles[0], work.file("a.qtx"));
  EXPECT_EQ(t.host.statuses.back(), "<736>");
  EXPECT_EQ(work.listing(), "a.qtx");  // no temporary file is left behind
}

TEST(ProjectSave, RefusedTargetWritesNothingAndSaysWhy) {
  struct Case {
    std::string target;
    std::string title;
    std::string text;
  };
  // A missing folder is named as missing, not as a protected one (/sys refuses even root).
  for (const Case& c :
       {Case{"/nonexistent-folder/x.qtx", "", "State: 0\nError: 53\nNo such file or directory"},
        Case{"/sys/x.qtx", "<275>", "<276>/sys/<277>\n\n<278>"}}) {
    TestSession t;
    Project p = new_project();
    p.changed = true;
    EXPECT_FALSE(save_project(p, t.session, c.target));
    ASSERT_EQ(t.host.messages.size(), 1u) << c.target;
    EXPECT_EQ(t.host.messages[0].title, c.title);
    EXPECT_EQ(t.host.messages[0].text, c.text);
    EXPECT_TRUE(p.changed);
    EXPECT_TRUE(p.filePath.empty());
  }
}

TEST(ProjectSave, OffersToGatherOutsideSoundsIntoTheProjectFolder) {
  TestSession t;
  testing::TempFolder work, sounds;
  sounds.write("horn.wav", testing::make_wav(1, 44100, 16, 8));
  Project p = new_project();
  p.slot(100).fileName = sounds.file("horn.wav");
  t.host.answers = {Answer::Yes};
  ASSERT_TRUE(save_project(p, t.session, work.file("p.qtx")));
  EXPECT_EQ(t.host.messages[0].title, "<306>");
  EXPECT_EQ(t.host.messages[0].text, "<308>\n\n<309>" + work.path() + "<310>");
  EXPECT_EQ(p.slot(100).fileName, work.file("horn.wav"));
  EXPECT_TRUE(work.exists("horn.wav"));
  EXPECT_NE(work.read("p.qtx").find("FILENAME=horn.wav\r\n"), std::string::npos);
}

TEST(ProjectSave, BackupWritesBareNamesAndKeepsTheProjectState) {
  TestSession t;
  testing::TempFolder work;
  Project p = new_project();
  p.slot(1).fileName = "/elsewhere/start.wav";
  p.filePath = "/home/user/truck.qtx";
  p.changed = true;
  ASSERT_TRUE(save_project(p, t.session, work.file("truck.qtx"), SaveMode::Backup));
  EXPECT_NE(work.read("truck.qtx").find("FILENAME=start.wav\r\n"), std::string::npos);
  EXPECT_EQ(p.filePath, "/home/user/truck.qtx");
  EXPECT_TRUE(p.changed);
  EXPECT_TRUE(t.host.messages.empty());
}

}  // namespace
}  // namespace sonarik
