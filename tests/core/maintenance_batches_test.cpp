#include "core/maintenance_batches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/ini_file.h"
#include "core/project_io.h"
#include "core/version.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {
namespace fs = std::filesystem;

using testing::TempFolder;
using testing::TestSession;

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
  const std::string text = "[SOUNDMODUL]\r\nVERSION=" + std::string(kVersionText) +
                           "\r\n[CV]\r\nCV150=99\r\nCV999=5\r\n[NOTE]\r\nX=n\r\n";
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
