#include "core/app_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ini_file.h"
#include "core/language_table.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

class AppSettingsTest : public ::testing::Test {
 protected:
  AppSettings loaded(std::string_view fileBytes) {
    folder.write("soundmodul.ini", fileBytes);
    return loaded();
  }
  AppSettings loaded() {
    AppSettings settings;
    settings.programFolder = folder.path();
    load_settings(settings);
    return settings;
  }
  std::string file() const { return folder.read("soundmodul.ini"); }
  std::string stored(std::string_view section, std::string_view key) const {
    return IniFile::from_bytes(file()).value(section, key, 1000);
  }

  TempFolder folder;
};

TEST_F(AppSettingsTest, TheFileLivesInTheProgramFolder) {
  AppSettings settings;
  settings.programFolder = "/opt/sonarik/";
  EXPECT_EQ(settings.file_path(), "/opt/sonarik/soundmodul.ini");
}

TEST_F(AppSettingsTest, AFreshInstallationHasTheDefaults) {
  AppSettings settings = loaded();
  EXPECT_EQ(settings.lastFile, "");
  for (const auto& entry : settings.recentFiles) EXPECT_EQ(entry, "");
  EXPECT_EQ(settings.projectDir, folder.path());
  EXPECT_EQ(settings.soundDir, folder.path());
  EXPECT_EQ(settings.sequenceDir, folder.path());
  EXPECT_EQ(settings.language, "");
  EXPECT_FALSE(settings.soundPreview);
  EXPECT_EQ(settings.sdDrive, "");
  EXPECT_EQ(settings.sdCardSize, 1'000'000'000);
  EXPECT_TRUE(settings.autoUpdateCheck);
  EXPECT_EQ(settings.serialPortIndex, 0);
  EXPECT_EQ(settings.baudRate, 1'500'000);
  EXPECT_EQ(settings.remoteFunctions, (std::array<int16_t, 3>{0, 0, 0}));
  EXPECT_FALSE(folder.exists("soundmodul.ini"));  // reading creates nothing

  // The empty language has no file, so the language load settles on English.
  folder.write("English.lang", "2=Language\r\n");
  LanguageTable table;
  EXPECT_EQ(load_language(table, settings.programFolder, settings.language), "English");
  EXPECT_EQ(table.text(2), "Language");
}

TEST_F(AppSettingsTest, ReadsEveryKey) {
  AppSettings settings = loaded(
      "[FILES]\r\nLASTFILE=/p/lok.sks\r\nRECENT_1=/p/lok.sks\r\nRECENT_8=/p/old.sks\r\n"
      "[PROJECT]\r\nPATH=/p/\r\n[SOUND]\r\nPATH=/s/\r\n[SEQUENCE]\r\nPATH=/q/\r\n"
      "[SETTINGS]\r\nLANGUAGE=Deutsch\r\nSOUND-PREVIEW=1\r\n"
      "[SD-CARD]\r\nDRIVE=E\r\nSIZE=4000000000\r\n[UPDATES]\r\nMODE=1\r\n"
      "[RS232]\r\nPORT=3\r\nBAUDRATE=115200\r\nFUNCTION_1=12\r\nFUNCTION_3=170\r\n");
  EXPECT_EQ(settings.lastFile, "/p/lok.sks");
  EXPECT_EQ(settings.recentFiles[0], "/p/lok.sks");
  EXPECT_EQ(settings.recentFiles[7], "/p/old.sks");
  EXPECT_EQ(settings.projectDir, "/p/");
  EXPECT_EQ(settings.soundDir, "/s/");
  EXPECT_EQ(settings.sequenceDir, "/q/");
  EXPECT_EQ(settings.language, "Deutsch");
  EXPECT_TRUE(settings.soundPreview);
  EXPECT_EQ(settings.sdDrive, "E");
  EXPECT_EQ(settings.sdCardSize, 4'000'000'000.0);
  EXPECT_FALSE(settings.autoUpdateCheck);
  EXPECT_EQ(settings.serialPortIndex, 3);
  EXPECT_EQ(settings.baudRate, 115200);
  EXPECT_EQ(settings.remoteFunctions, (std::array<int16_t, 3>{12, 0, 170}));
}

TEST_F(AppSettingsTest, TheSequenceFolderDefaultsToTheProjectFolderJustRead) {
  AppSettings settings = loaded("[PROJECT]\r\nPATH=/p/\r\n[SEQUENCE]\r\nPATH=\r\n");
  EXPECT_EQ(settings.sequenceDir, "/p/");
  EXPECT_EQ(settings.soundDir, folder.path());
}

TEST_F(AppSettingsTest, OldNumericLanguagesAreNamed) {
  struct Case {
    const char* stored;
    const char* language;
  };
  for (auto c : std::initializer_list<Case>{{"0", "Deutsch"},
                                            {"1", "English"},
                                            {"2", "Francais"},
                                            {"3", "Dansk"},
                                            {"4", "4"},
                                            {"Svenska", "Svenska"}}) {
    EXPECT_EQ(loaded(std::string("[SETTINGS]\r\nLANGUAGE=") + c.stored + "\r\n").language,
              c.language)
        << c.stored;
  }
}

TEST_F(AppSettingsTest, LanguageTwoIsWrittenBackAsFrancais) {
  AppSettings settings = loaded("[SETTINGS]\r\nLANGUAGE=2\r\n");
  save_settings(settings);
  EXPECT_EQ(stored("SETTINGS", "LANGUAGE"), "Francais");
}

TEST_F(AppSettingsTest, ABareLastFileIsRelativeToTheProgramFolder) {
  struct Case {
    const char* stored;
    std::string lastFile;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"lok.sks", folder.path() + "lok.sks"},
           {"sub\\lok.sks", folder.path() + "sub\\lok.sks"},
           {"C:\\Projekte\\lok.sks", "C:\\Projekte\\lok.sks"},
           {"\\\\server\\share\\lok.sks", "\\\\server\\share\\lok.sks"},
           {"/home/me/lok.sks", "/home/me/lok.sks"},
           // The drive part is looked for from the second character on.
           {":\\lok.sks", folder.path() + ":\\lok.sks"},
           {"", ""},
       }) {
    EXPECT_EQ(loaded(std::string("[FILES]\r\nLASTFILE=") + c.stored + "\r\n").lastFile, c.lastFile)
        << c.stored;
  }
}

TEST_F(AppSettingsTest, NumbersFallBackWhereThePartSaysSo) {
  AppSettings settings = loaded(
      "[SD-CARD]\r\nSIZE=0\r\n[RS232]\r\nBAUDRATE=0\r\nPORT=300\r\n[UPDATES]\r\nMODE=0\r\n"
      "[SETTINGS]\r\nSOUND-PREVIEW=abc\r\n");
  EXPECT_EQ(settings.sdCardSize, 1'000'000'000);
  EXPECT_EQ(settings.baudRate, 1'500'000);
  EXPECT_EQ(settings.serialPortIndex, 0);  // no such row
  EXPECT_TRUE(settings.autoUpdateCheck);
  EXPECT_FALSE(settings.soundPreview);
}

TEST_F(AppSettingsTest, ValuesAreCutAt254Characters) {
  std::string longName(300, 'x');
  AppSettings settings = loaded("[FILES]\r\nRECENT_1=" + longName + "\r\n");
  EXPECT_EQ(settings.recentFiles[0], std::string(254, 'x'));
}

TEST_F(AppSettingsTest, SaveWritesItsKeysInOrderAndLeavesTheRest) {
  folder.write("soundmodul.ini",
               "; mine\r\n[RS232]\r\nPORT=5\r\nFUNCTION_2=44\r\n[EXTRA]\r\nx=1\r\n");
  AppSettings settings = loaded();
  settings.lastFile = "/p/lok.sks";
  settings.recentFiles[0] = "/p/lok.sks";
  settings.projectDir = "/p/";
  settings.soundDir = "/s/";
  settings.sequenceDir = "/q/";
  settings.language = "Dansk";
  settings.soundPreview = true;
  settings.sdDrive = "F";
  settings.sdCardSize = 2'000'000'000;
  settings.autoUpdateCheck = false;
  settings.baudRate = 900000;
  settings.serialPortIndex = 9;          // not part of the end-of-run write
  settings.remoteFunctions = {1, 2, 3};  // neither
  save_settings(settings);
  EXPECT_EQ(file(),
            "; mine\r\n"
            "[RS232]\r\nPORT=5\r\nFUNCTION_2=44\r\nBAUDRATE=900000\r\n"
            "[EXTRA]\r\nx=1\r\n"
            "[FILES]\r\nLASTFILE=/p/lok.sks\r\n"
            "RECENT_1=/p/lok.sks\r\nRECENT_2=\r\nRECENT_3=\r\nRECENT_4=\r\n"
            "RECENT_5=\r\nRECENT_6=\r\nRECENT_7=\r\nRECENT_8=\r\n"
            "[PROJECT]\r\nPATH=/p/\r\n"
            "[SEQUENCE]\r\nPATH=/q/\r\n"
            "[SOUND]\r\nPATH=/s/\r\n"
            "[SETTINGS]\r\nLANGUAGE=Dansk\r\nSOUND-PREVIEW=1\r\n"
            "[SD-CARD]\r\nDRIVE=F\r\nSIZE=2000000000\r\n"
            "[UPDATES]\r\nMODE=1\r\n");

  AppSettings again = loaded();
  EXPECT_EQ(again.language, "Dansk");
  EXPECT_EQ(again.sdCardSize, 2'000'000'000);
  EXPECT_FALSE(again.autoUpdateCheck);
  EXPECT_EQ(again.baudRate, 900000);
  EXPECT_EQ(again.serialPortIndex, 5);
  EXPECT_EQ(again.remoteFunctions, (std::array<int16_t, 3>{0, 44, 0}));
}

TEST_F(AppSettingsTest, ImmediateWritesTouchOneKey) {
  AppSettings settings = loaded();
  settings.serialPortIndex = 7;
  write_serial_port_index(settings);
  // The first write creates the file; the port choice is the number and the device together.
  EXPECT_EQ(file(), "[RS232]\r\nPORT=7\r\nDEVICE=\r\n");
  settings.baudRate = 300000;
  write_baud_rate(settings);
  settings.remoteFunctions = {11, 22, 33};
  write_remote_function(settings, 2);
  write_remote_function(settings, 4);  // no such picker
  settings.serialDevice = "/dev/ttyUSB0";
  write_serial_port_index(settings);
  EXPECT_EQ(file(),
            "[RS232]\r\nPORT=7\r\nDEVICE=/dev/ttyUSB0\r\nBAUDRATE=300000\r\nFUNCTION_2=22\r\n");
}

class RecentFiles : public AppSettingsTest {
 protected:
  void SetUp() override {
    std::string text = "[FILES]\r\n";
    for (int i = 0; i < kRecentFileCount; ++i)
      text += "RECENT_" + std::to_string(i + 1) + "=/p/" + std::to_string(i) + ".sks\r\n";
    folder.write("soundmodul.ini", text);
    settings = loaded();
  }
  std::string list() const {
    std::string out;
    for (const auto& entry : settings.recentFiles) out += (out.empty() ? "" : " ") + entry;
    return out;
  }
  AppSettings settings;
};

TEST_F(RecentFiles, TheFirstEntryWritesNothing) {
  std::string before = file();
  settings.language = "Dansk";  // would show up if anything were written
  EXPECT_FALSE(update_recent_files(settings, "/p/0.sks"));
  EXPECT_EQ(file(), before);
}

TEST_F(RecentFiles, TheFifthEntryMovesToTheTop) {
  EXPECT_TRUE(update_recent_files(settings, "/p/4.sks"));
  EXPECT_EQ(list(), "/p/4.sks /p/0.sks /p/1.sks /p/2.sks /p/3.sks /p/5.sks /p/6.sks /p/7.sks");
  EXPECT_EQ(stored("FILES", "RECENT_1"), "/p/4.sks");
  EXPECT_EQ(stored("FILES", "RECENT_5"), "/p/3.sks");
  EXPECT_EQ(stored("FILES", "RECENT_6"), "/p/5.sks");
}

TEST_F(RecentFiles, ANewFilePushesTheLastOneOut) {
  EXPECT_TRUE(update_recent_files(settings, "/p/new.sks"));
  EXPECT_EQ(list(), "/p/new.sks /p/0.sks /p/1.sks /p/2.sks /p/3.sks /p/4.sks /p/5.sks /p/6.sks");
}

TEST_F(RecentFiles, ComparisonsAreExact) {
  EXPECT_TRUE(update_recent_files(settings, "/P/0.sks"));
  EXPECT_EQ(list(), "/P/0.sks /p/0.sks /p/1.sks /p/2.sks /p/3.sks /p/4.sks /p/5.sks /p/6.sks");
}

TEST_F(RecentFiles, AnEntryPassedByReferenceStillMoves) {
  EXPECT_TRUE(update_recent_files(settings, settings.recentFiles[7]));
  EXPECT_EQ(list(), "/p/7.sks /p/0.sks /p/1.sks /p/2.sks /p/3.sks /p/4.sks /p/5.sks /p/6.sks");
}

TEST_F(RecentFiles, TheUpdateRereadsTheFile) {
  settings.lastFile = "lok.sks";  // stored bare, read back relative to the program folder
  EXPECT_TRUE(update_recent_files(settings, "/p/new.sks"));
  EXPECT_EQ(settings.lastFile, folder.path() + "lok.sks");
}

}  // namespace
}  // namespace sonarik
