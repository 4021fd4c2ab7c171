#include "core/sound_slot_editing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::TestSession;

class SoundSlotEditing : public ::testing::Test {
 protected:
  TestSession t;
  Project project = testing::new_project();
  std::string wav = testing::make_wav(1, 44100, 16, 2000);

  void SetUp() override { project.loading = false; }
};

TEST(FileBox, ShowsFilesOfTheProjectFolderByName) {
  struct Case {
    const char* file;
    const char* projectFolder;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{"/p/a.wav", "/p/", "a.wav"},
                                         {"/q/a.wav", "/p/", "/q/a.wav"},
                                         {"/q/a.wav", "", "/q/a.wav"},
                                         {"C:\\p\\a.wav", "C:\\p\\", "a.wav"},
                                         {"", "/p/", ""}}) {
    EXPECT_EQ(file_box_text(c.file, c.projectFolder), c.shown) << c.file;
  }
  EXPECT_EQ(file_box_tooltip(std::string(45, 'x')), "");
  EXPECT_EQ(file_box_tooltip(std::string(46, 'x')), std::string(46, 'x'));
}

TEST(FileBox, TypedNameWithoutRootLiesInTheProjectFolder) {
  struct Case {
    const char* text;
    const char* projectFolder;
    const char* file;
  };
  for (const Case& c : std::vector<Case>{{"a.wav", "/p/", "/p/a.wav"},
                                         {"a.wav", "", "a.wav"},
                                         {"/q/a.wav", "/p/", "/q/a.wav"},
                                         {"C:\\q\\a.wav", "/p/", "C:\\q\\a.wav"},
                                         {"\\\\server\\a.wav", "/p/", "\\\\server\\a.wav"},
                                         {"", "/p/", ""}}) {
    EXPECT_EQ(file_from_box_text(c.text, c.projectFolder), c.file) << c.text;
  }
}

TEST(SoundVolume, AcceptsTenToThreeHundred) {
  struct Case {
    const char* text;
    std::optional<int> volume;
  };
  for (const Case& c : std::vector<Case>{{"300", 300},
                                         {"010", 10},
                                         {"100", 100},
                                         {"5", std::nullopt},
                                         {"9", std::nullopt},
                                         {"301", std::nullopt},
                                         {"", std::nullopt}}) {
    EXPECT_EQ(sound_volume(c.text), c.volume) << c.text;
  }
}

TEST_F(SoundSlotEditing, RefusedVolumeKeepsTheSlotsAndSaysSo) {
  project.slot(3).volume = 120;
  EXPECT_FALSE(commit_sound_volume(project, t.session, 3, "301"));
  EXPECT_EQ(project.slot(3).volume, 120);
  ASSERT_EQ(t.host.messages.size(), 1u);
  EXPECT_EQ(t.host.messages[0].icon, MessageIcon::Critical);
  EXPECT_EQ(t.host.messages[0].title, "<331>");
  EXPECT_EQ(t.host.messages[0].text, "<328>10 - 300<330>");
  EXPECT_TRUE(commit_sound_volume(project, t.session, 3, "250"));
  EXPECT_EQ(project.slot(3).volume, 250);
}

TEST_F(SoundSlotEditing, CompanionsOfTheThreePartSounds) {
  t.programFolder.write("engine_start.wav", wav);
  t.programFolder.write("engine_schleife.wav", wav);
  t.programFolder.write("Engine_Start_only.wav", wav);
  const std::string dir = t.programFolder.path();
  struct Case {
    int slot;
    std::string path;
    std::vector<CompanionFile> companions;
  };
  for (const Case& c : std::vector<Case>{
           {100, dir + "engine_start.wav", {{101, dir + "engine_schleife.wav"}}},
           {103, dir + "engine_start.wav", {{104, dir + "engine_schleife.wav"}}},
           {101, dir + "engine_schleife.wav", {{100, dir + "engine_start.wav"}}},
           {102,
            dir + "engine_stop.wav",
            {{100, dir + "engine_start.wav"}, {101, dir + "engine_schleife.wav"}}},
           {100, dir + "Engine_Start_only.wav", {}},
           {106, dir + "engine_start.wav", {}},
       }) {
    EXPECT_EQ(companion_files(c.slot, c.path), c.companions) << c.slot << c.path;
  }
}

TEST_F(SoundSlotEditing, AFolderNamedAfterThePartIsReplacedToo) {
  std::filesystem::create_directories(t.programFolder.file("stop"));
  t.programFolder.write("stop/stop_x.wav", wav);
  const std::string dir = t.programFolder.path();
  std::filesystem::create_directories(t.programFolder.file("start"));
  t.programFolder.write("start/start_x.wav", wav);
  EXPECT_EQ(companion_files(100, dir + "start/start_x.wav"),
            (std::vector<CompanionFile>{{102, dir + "stop/stop_x.wav"}}));
}

TEST_F(SoundSlotEditing, ChoosingForSlot100FillsItsCompanions) {
  t.programFolder.write("a_start.wav", wav);
  t.programFolder.write("a_schleife.wav", wav);
  project.slot(102).fileName = "";
  const std::string dir = t.programFolder.path();
  EXPECT_TRUE(choose_sound_file(project, t.session, 100, dir + "a_start.wav"));
  EXPECT_EQ(project.slot(100).fileName, dir + "a_start.wav");
  EXPECT_EQ(project.slot(101).fileName, dir + "a_schleife.wav");
  EXPECT_EQ(project.slot(102).fileName, "");
  EXPECT_EQ(t.settings.soundDir, dir);
  EXPECT_GT(project.slot(100).sampleCount, 0);
  EXPECT_TRUE(project.changed);
  EXPECT_TRUE(project.soundsChanged);
  EXPECT_EQ(t.host.statuses.back(), "<233><234><235><236>");
}

TEST_F(SoundSlotEditing, CancelledChoiceChangesNothing) {
  EXPECT_FALSE(choose_sound_file(project, t.session, 100, ""));
  EXPECT_FALSE(project.changed);
  EXPECT_FALSE(project.soundsChanged);
}

TEST_F(SoundSlotEditing, RemovingAFileResetsTheVolume) {
  t.programFolder.write("a.wav", wav);
  project.slot(7).fileName = t.programFolder.file("a.wav");
  project.slot(7).volume = 250;
  remove_sound_file(project, t.session, 7);
  EXPECT_EQ(project.slot(7).fileName, "");
  EXPECT_EQ(project.slot(7).volume, 100);
  EXPECT_EQ(project.slot(7).lengthText, "0:00,000");
  EXPECT_EQ(project.slot(7).sampleCount, 0);
  EXPECT_TRUE(project.soundsChanged);
}

TEST_F(SoundSlotEditing, TypedFileMarksTheProjectAndItsSounds) {
  project.projectFolder = "/p/";
  type_sound_file(project, t.session, 4, "b.wav");
  EXPECT_EQ(project.slot(4).fileName, "/p/b.wav");
  EXPECT_TRUE(project.changed);
  EXPECT_TRUE(project.soundsChanged);
}

TEST_F(SoundSlotEditing, OutputAndSequenceBits) {
  SoundSlot& slot = project.slot(5);
  slot.outputs = -32768;
  EXPECT_TRUE(sound_output(slot, 16));
  EXPECT_FALSE(sound_output(slot, 15));
  set_sound_output(project, t.session, 5, 16, false);
  set_sound_output(project, t.session, 5, 1, true);
  EXPECT_EQ(slot.outputs, 1);
  set_sound_sequence(project, t.session, 5, 4, true);
  EXPECT_EQ(slot.sequenceFlags, 0x800);
  EXPECT_TRUE(sound_sequence(slot, 4));
  set_sound_mode(project, t.session, 5, 3);
  EXPECT_EQ(slot.mode, 3);
  EXPECT_TRUE(project.changed);
  EXPECT_FALSE(project.soundsChanged);
}

}  // namespace
}  // namespace sonarik
