#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/profile.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

const char* const kForeign =
    "; written by hand\r\n"
    "stray=before any section\r\n"
    "[Files]\r\n"
    "  LastFile = \"C:\\Projekte\\lok.sks\" \r\n"
    "Recent_1=a.sks\r\n"
    "\r\n"
    "[Other]\r\n"
    "keep=me\r\n"
    "odd line without equals\r\n"
    "\r\n"
    "[FILES]\r\n"
    "Recent_2=b.sks\r\n";

TEST(IniFile, ReadsByTheProfileRules) {
  IniFile ini = IniFile::from_bytes(kForeign);
  EXPECT_EQ(ini.value("files", "lastfile"), "C:\\Projekte\\lok.sks");
  EXPECT_EQ(ini.value(" FILES ", "RECENT_1"), "a.sks");
  EXPECT_EQ(ini.value("files", "recent_2"), "b.sks");  // a repeated section adds its keys
  EXPECT_EQ(ini.value("other", "keep"), "me");
  EXPECT_EQ(ini.value("other", "missing"), "");
  EXPECT_EQ(ini.value("missing", "keep"), "");
  EXPECT_EQ(ini.value("", "stray"), "");
  EXPECT_TRUE(ini.has_key("Other", "KEEP"));
  EXPECT_FALSE(ini.has_key("Other", "odd line without equals"));
  EXPECT_EQ(ini.value("files", "lastfile", 5), "C:\\Pr");
}

TEST(IniFile, ValuesComeBackAsUtf8AndAreWrittenAsWindows1252) {
  IniFile ini = IniFile::from_bytes("[S]\r\nname=Gar\xE7on\r\n");
  EXPECT_EQ(ini.value("S", "name"), "Gar\xC3\xA7on");
  ini.set("S", "euro", "5 \xE2\x82\xAC");
  EXPECT_EQ(ini.bytes(), "[S]\r\nname=Gar\xE7on\r\neuro=5 \x80\r\n");
}

TEST(IniFile, SettingAnExistingKeyChangesOnlyItsValue) {
  IniFile ini = IniFile::from_bytes(kForeign);
  ini.set("FILES", "LASTFILE", "/home/me/lok.sks");
  ini.set("files", "RECENT_2", "c.sks");
  EXPECT_EQ(ini.bytes(),
            "; written by hand\r\n"
            "stray=before any section\r\n"
            "[Files]\r\n"
            "  LastFile =/home/me/lok.sks\r\n"
            "Recent_1=a.sks\r\n"
            "\r\n"
            "[Other]\r\n"
            "keep=me\r\n"
            "odd line without equals\r\n"
            "\r\n"
            "[FILES]\r\n"
            "Recent_2=c.sks\r\n");
  EXPECT_EQ(ini.value("files", "lastfile"), "/home/me/lok.sks");
  EXPECT_EQ(ini.value("files", "recent_2"), "c.sks");
}

TEST(IniFile, AMissingKeyGoesToTheEndOfItsSection) {
  IniFile ini = IniFile::from_bytes(kForeign);
  ini.set("files", "RECENT_3", "d.sks");
  ini.set("Other", "new", "1");
  EXPECT_EQ(ini.bytes(),
            "; written by hand\r\n"
            "stray=before any section\r\n"
            "[Files]\r\n"
            "  LastFile = \"C:\\Projekte\\lok.sks\" \r\n"
            "Recent_1=a.sks\r\n"
            "RECENT_3=d.sks\r\n"
            "\r\n"
            "[Other]\r\n"
            "keep=me\r\n"
            "odd line without equals\r\n"
            "new=1\r\n"
            "\r\n"
            "[FILES]\r\n"
            "Recent_2=b.sks\r\n");
}

TEST(IniFile, AMissingSectionGoesToTheEnd) {
  IniFile ini = IniFile::from_bytes("[A]\r\nx=1");
  ini.set("RS232", "PORT", "3");
  ini.set("RS232", "BAUDRATE", "115200");
  EXPECT_EQ(ini.bytes(), "[A]\r\nx=1\r\n[RS232]\r\nPORT=3\r\nBAUDRATE=115200\r\n");
  EXPECT_EQ(ini.value("rs232", "port"), "3");
}

TEST(IniFile, AKeyBeforeAnySectionIsNotTheSectionsKey) {
  IniFile ini = IniFile::from_bytes("stray=1\r\n");
  ini.set("S", "stray", "2");
  EXPECT_EQ(ini.bytes(), "stray=1\r\n[S]\r\nstray=2\r\n");
}

TEST(IniFile, AValueEndsAtItsFirstLineBreak) {
  IniFile ini;
  ini.set("S", "k", "one\r\n[Injected]\r\nx=2");
  ini.set("S", "n", std::string("a\0b", 3));
  EXPECT_EQ(ini.bytes(), "[S]\r\nk=one\r\nn=a\r\n");
}

TEST(IniFile, ReadsAndWritesLikeProfileOnTheSameText) {
  IniFile ini = IniFile::from_bytes(kForeign);
  ini.set("files", "recent_1", "z.sks");
  ini.set("other", "KEEP", "'quoted'");
  Profile profile = Profile::parse(ini.bytes());
  for (auto [section, key] : {std::pair{"FILES", "RECENT_1"},
                              {"FILES", "RECENT_2"},
                              {"FILES", "LASTFILE"},
                              {"OTHER", "KEEP"}}) {
    EXPECT_EQ(ini.value(section, key), profile.value(section, key)) << key;
  }
  EXPECT_EQ(ini.value("other", "keep"), "quoted");
}

class IniFileOnDisk : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(IniFileOnDisk, AMissingFileIsCreatedByTheFirstWrite) {
  std::string path = folder.file("soundmodul.ini");
  EXPECT_TRUE(write_profile_string(path, "RS232", "PORT", "4"));
  EXPECT_EQ(folder.read("soundmodul.ini"), "[RS232]\r\nPORT=4\r\n");
  EXPECT_EQ(folder.listing(), "soundmodul.ini");  // no temporary file left
}

TEST_F(IniFileOnDisk, SavingKeepsForeignLinesAndUsesCrLf) {
  folder.write("x.ini", "# mine\n[A]\nk=1\n\n[B]\nother=2\n");
  EXPECT_TRUE(write_profile_string(folder.file("x.ini"), "A", "k", "5"));
  EXPECT_EQ(folder.read("x.ini"), "# mine\r\n[A]\r\nk=5\r\n\r\n[B]\r\nother=2\r\n");
}

TEST_F(IniFileOnDisk, ABatchOfKeysIsWrittenOnce) {
  folder.write("p.sks", "[CV]\r\nCV001=3\r\n");
  IniFile ini;
  ASSERT_TRUE(ini.load(folder.file("p.sks")));
  for (int cv = 1; cv <= 3; ++cv)
    ini.set("CV", "CV00" + std::to_string(cv), std::to_string(cv * 10));
  EXPECT_EQ(folder.read("p.sks"), "[CV]\r\nCV001=3\r\n");  // nothing written before save
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(folder.read("p.sks"), "[CV]\r\nCV001=10\r\nCV002=20\r\nCV003=30\r\n");
}

TEST_F(IniFileOnDisk, AFailedWriteKeepsTheOldFile) {
  folder.write("x.ini", "[A]\r\nk=1\r\n");
  IniFile ini;
  ASSERT_TRUE(ini.load(folder.file("x.ini")));
  ini.set("A", "k", "2");
  EXPECT_FALSE(ini.save_as(folder.file("no such folder/x.ini")));
  EXPECT_FALSE(write_profile_string(folder.file("no such folder/x.ini"), "A", "k", "2"));
  EXPECT_EQ(folder.read("x.ini"), "[A]\r\nk=1\r\n");
  EXPECT_EQ(folder.listing(), "x.ini");
}

TEST_F(IniFileOnDisk, WhatCannotBeReadIsNotReplaced) {
  std::filesystem::create_directory(folder.file("dir.ini"));
  IniFile ini;
  EXPECT_FALSE(ini.load(folder.file("dir.ini")));
  ini.set("A", "k", "1");
  EXPECT_FALSE(ini.save());
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("dir.ini")));
}

TEST(IniFile, WithoutAPathNothingIsSaved) {
  IniFile ini;
  ini.set("A", "k", "1");
  EXPECT_FALSE(ini.save());
}

}  // namespace
}  // namespace sonarik
