// The module's files on the card: images, the plw.cfg patch and firmware.bin.
#include "sdcard/card_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "tests/sdcard/card_project.h"

namespace sonarik {
namespace {

using testing::TempFolder;
using testing::TestSession;

std::string firmware(char version) {
  return std::string("HEAD") + "QX14" + version + std::string(40, 'x');
}

struct CardFilesTest : ::testing::Test {
  TestSession ts;
  TempFolder sounds;
  TempFolder card;
  Project project = testing::two_slot_project(ts, sounds);
};

TEST_F(CardFilesTest, CreatesPlwCfgWithSixBytes) {
  project.cv.set(210, 50);
  ASSERT_TRUE(write_card_files(project, ts.session, card.path(), ""));
  const std::string expected{'\0', '\0', '\0', '\0', static_cast<char>(160), '\1'};
  EXPECT_EQ(card.read("plw.cfg"), expected);
  EXPECT_EQ(card.read("config.cfg").size(), 2705u);
  EXPECT_EQ(card.read("a_seq.cfg").size(), 5056u);
  EXPECT_EQ(card.read("f_seq.cfg").size(), 896u);
  EXPECT_FALSE(card.exists("firmware.bin"));
}

TEST_F(CardFilesTest, PatchesOnlyTheTwoBytesOfAnExistingPlwCfg) {
  card.write("plw.cfg", "abcdefghij");
  ASSERT_TRUE(write_card_files(project, ts.session, card.path(), ""));
  const std::string patched = card.read("plw.cfg");
  EXPECT_EQ(patched.substr(0, 4), "abcd");
  EXPECT_EQ(patched[5], '\1');
  EXPECT_EQ(patched.substr(6), "ghij");
}

TEST_F(CardFilesTest, WritesTheFirmwareOnceAndTellsOnlyWhenAnOlderOneWasReplaced) {
  struct Step {
    std::string cardFile;
    std::string image;
    std::string after;
    size_t messages;
  };
  const std::string tampered = firmware('a') + "tail";  // same key: must stay as it is
  for (const Step& s :
       {Step{"", firmware('a'), firmware('a'), 0}, Step{tampered, firmware('a'), tampered, 0},
        Step{firmware('a'), firmware('b'), firmware('b'), 1},
        Step{"abc", firmware('b'), firmware('b'), 0}}) {
    if (!s.cardFile.empty()) card.write("firmware.bin", s.cardFile);
    ts.host.messages.clear();
    ASSERT_TRUE(write_card_files(project, ts.session, card.path(), s.image));
    EXPECT_EQ(card.read("firmware.bin"), s.after);
    // The image build may tell about the driving sounds; only the firmware message counts here.
    const auto told = std::count_if(
        ts.host.messages.begin(), ts.host.messages.end(),
        [](const auto& m) { return m.text == "<452>\n\n<453>\n<454>\n\n<455>\n\n<456>"; });
    EXPECT_EQ(static_cast<size_t>(told), s.messages) << s.cardFile;
  }
}

TEST_F(CardFilesTest, AFailedImageBuildTouchesNothing) {
  card.write("plw.cfg", "abcdef");
  project.cv.set(181, 300);
  EXPECT_FALSE(write_card_files(project, ts.session, card.path(), firmware('a')));
  EXPECT_TRUE(ts.session.ops.transferFailed);
  EXPECT_EQ(card.listing(), "plw.cfg");
  EXPECT_EQ(card.read("plw.cfg"), "abcdef");
}

// A failure names the image being written; the files before it are on the card.
TEST_F(CardFilesTest, AFailedImageWriteShowsThatFilesState) {
  const std::pair<const char*, const char*> cases[] = {
      {"config.cfg", "State: 33\n"}, {"a_seq.cfg", "State: 36\n"}, {"f_seq.cfg", "State: 39\n"}};
  for (const auto& [blocked, state] : cases) {
    SCOPED_TRACE(blocked);
    TestSession t;
    TempFolder folder;
    // A folder of the file's name cannot be replaced by the file.
    std::filesystem::create_directory(folder.file(blocked) + "/");
    folder.write(std::string(blocked) + "/keep", "");
    EXPECT_FALSE(write_card_files(project, t.session, folder.path(), ""));
    EXPECT_TRUE(t.session.ops.transferFailed);
    ASSERT_FALSE(t.host.messages.empty());
    EXPECT_TRUE(t.host.messages.back().text.starts_with(state)) << t.host.messages.back().text;
  }
}

}  // namespace
}  // namespace sonarik
