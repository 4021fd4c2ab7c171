/*
 * Tests that import from a card: a folder standing for the card holds a projekt.bak of bracketed
 * sections and numbered .raw sound files, and the import turns them into a project file plus WAV
 * files in a second folder. The fixture links one session, the two folders, the target path and
 * the project, and import() runs the import on them. Parameterised cases cover the refusals and
 * the hostile sound names. The other tests check the WAV header built from raw data, the reset
 * volumes, skipped and unreadable raw files and the install-folder guard. Host messages, statuses
 * and folder listings show the outcome.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/project_io.h"
#include "sdcard/card_import.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {
namespace {

// Section header and version line that every accepted backup starts with; the lines end in CR LF
// as the card's backup does.
constexpr const char* kVersionLine = "[SOUNDMODUL]\r\nVERSION=QTX-1 Sonarik V1.40a\r\n";

// Builds one slot section of the backup, with its file name and volume.
std::string slot_lines(int n, const std::string& fileName, int volume) {
  // Pads the slot number to three digits, as the raw files are named: 7 gives "007", 42 gives
  // "042", 163 stays "163".
  const std::string number = std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n);
  return "[SOUND" + number + "]\r\nFILENAME=" + fileName + "\r\nVOLUME=" + std::to_string(volume) +
         "\r\n";
}

// Reads a little-endian 32-bit value; casting each byte through unsigned char keeps bytes from
// 0x80 up from sign-extending, so bytes 44 AC 00 00 give 44100.
uint32_t le32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return value;
}

uint16_t le16(const std::string& bytes, size_t offset) {
  // Appends two zero bytes to the two bytes read and reuses le32, so bytes 10 00 give 16.
  return static_cast<uint16_t>(le32(bytes.substr(offset, 2) + std::string(2, '\0'), 0));
}

class ImportFromCardTest : public ::testing::Test {
 protected:
  // Passes the fixture's target, so no save dialog is needed; the test without a target calls the
  // overload itself.
  bool import() { return import_from_card(project, s.session, card.path(), target); }

  TestSession s;
  TempFolder card;
  TempFolder pc;
  // Initialised from pc, which works only because pc is declared above it and members are built in
  // declaration order.
  std::string target = pc.file("imported.qtx");
  Project project;
};

struct Refusal {
  const char* name;
  const char* backup;  // nullptr: the card holds no projekt.bak
  const char* status;  // the status line the refusal leaves, or "" for none
};

class ImportRefusalTest : public ImportFromCardTest,
                          public ::testing::WithParamInterface<Refusal> {};

// Each refusal must return false, show exactly one critical message and write nothing into the
// target folder.
TEST_P(ImportRefusalTest, ShowsTheMessageAndWritesNothing) {
  const Refusal& r = GetParam();
  if (r.backup) card.write("projekt.bak", r.backup);
  EXPECT_FALSE(import());
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_EQ(s.host.messages[0].icon, MessageIcon::Critical);
  EXPECT_EQ(s.host.messages[0].text, "<704>!");
  // The NoBackup case expects no status line at all; the others expect exactly the one given.
  if (*r.status) {
    ASSERT_EQ(s.host.statuses.size(), 1u);
    EXPECT_EQ(s.host.statuses[0], r.status);
  } else {
    EXPECT_TRUE(s.host.statuses.empty());
  }
  // An empty listing means not even the project file was created.
  EXPECT_EQ(pc.listing(), "");
}

// The lambda names each instance after its case, so case names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cards, ImportRefusalTest,
    ::testing::Values(Refusal{"NoBackup", nullptr, ""},
                      Refusal{"OlderFamily", "[SOUNDMODUL]\r\nVERSION=PLW-RC-2 V3.0\r\n", "<704>."},
                      Refusal{"NoVersion", "[SOUND001]\r\nFILENAME=a.wav\r\n", "<704>."},
                      Refusal{"ProductWithoutBlank", "[SOUNDMODUL]\r\nVERSION=QTX-1x\r\n",
                              "<704>."}),
    [](const auto& info) { return std::string(info.param.name); });

// Section, key and product name are all in lower case here and still accepted.
TEST_F(ImportFromCardTest, VersionIsComparedWithoutRegardToCase) {
  card.write("projekt.bak", "[soundmodul]\r\nversion=qtx-1 Sonarik V1.40a\r\n");
  EXPECT_TRUE(import());
  EXPECT_TRUE(s.host.messages.empty());
}

// The target folder is made the install folder; the refusal message names that folder and comes
// before 001.raw is copied.
TEST_F(ImportFromCardTest, TargetBelowTheInstallFolderIsRefusedBeforeAnyCopy) {
  card.write("projekt.bak", kVersionLine + slot_lines(1, "horn.wav", 100));
  card.write("001.raw", std::string(100, '\1'));
  s.settings.installFolder = pc.path();
  EXPECT_FALSE(import());
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_EQ(s.host.messages[0].title, "<275>");
  EXPECT_EQ(s.host.messages[0].text, "<276>" + pc.path() + "<277>\n\n<278>");
  EXPECT_EQ(pc.listing(), "");
}

// Without a target the import asks for one; the queued nullopt is the dialog closed without a
// choice.
TEST_F(ImportFromCardTest, NoFileChosenInTheDialogEndsTheImport) {
  card.write("projekt.bak", kVersionLine);
  s.host.saveChoices.push_back(std::nullopt);
  EXPECT_FALSE(import_from_card(project, s.session, card.path()));
  ASSERT_EQ(s.host.dialogs.size(), 1u);
  EXPECT_EQ(s.host.dialogs[0].defaultExtension, "qtx");
  EXPECT_EQ(s.host.dialogs[0].filter, "<279>");
  EXPECT_EQ(pc.listing(), "");
}

// One second of sound: 88200 raw bytes behind the 44-byte header of 16-bit mono 44100 Hz.
TEST_F(ImportFromCardTest, RawFileBecomesAWavWithTheCanonicalHeader) {
  // 44100 sixteen-bit samples; filling with i * 7 wrapped into a char makes any shifted or dropped
  // byte show in the data comparison.
  std::string raw(88200, '\0');
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char>(i * 7);
  card.write("projekt.bak", kVersionLine + slot_lines(1, "horn.wav", 100));
  card.write("001.raw", raw);
  ASSERT_TRUE(import());
  const std::string wav = pc.read("horn.wav");
  // 44 header bytes plus 88200 data bytes.
  ASSERT_EQ(wav.size(), 88244u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size counts everything after its own 8 bytes: 88244 - 8 = 88236.
  EXPECT_EQ(le32(wav, 4), 88236u);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le32(wav, 16), 16u);
  // Format tag 1 is PCM; the next field is the channel count.
  EXPECT_EQ(le16(wav, 20), 1);
  EXPECT_EQ(le16(wav, 22), 1);
  EXPECT_EQ(le32(wav, 24), 44100u);
  // Byte rate = 44100 samples per second * 1 channel * 2 bytes = 88200, and block align below is 1
  // * 2 = 2.
  EXPECT_EQ(le32(wav, 28), 88200u);
  EXPECT_EQ(le16(wav, 32), 2);
  EXPECT_EQ(le16(wav, 34), 16);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(le32(wav, 40), 88200u);
  EXPECT_EQ(wav.substr(44), raw);
  // The slot counts samples, not bytes: 88200 / 2 = 44100.
  EXPECT_EQ(project.slot(1).sampleCount, 44100);
}

TEST_F(ImportFromCardTest, EveryVolumeIs100AndTheProjectIsUnchanged) {
  // Volumes 50, 250 and 300 are stored, and slot 2 has an empty name, yet every slot must end at
  // 100.
  card.write("projekt.bak", kVersionLine + slot_lines(1, "horn.wav", 50) + slot_lines(2, "", 250) +
                                slot_lines(163, "bell.wav", 300));
  card.write("001.raw", std::string(400, '\2'));
  card.write("163.raw", std::string(200, '\3'));
  ASSERT_TRUE(import());
  // The loop covers every slot, including those with no section in the backup.
  for (int n = 1; n <= kSlotCount; ++n) EXPECT_EQ(project.slot(n).volume, 100) << n;
  EXPECT_FALSE(project.changed);
  EXPECT_FALSE(project.soundsChanged);
  EXPECT_FALSE(project.importVolumeReset);
  EXPECT_EQ(project.slot(163).fileName, pc.file("bell.wav"));
  EXPECT_EQ(s.host.statuses.back(), "<705>");
  // Opened again later, the file must not apply the old volumes a second time.
  Project reopened;
  // The saved file, read back, must carry the reset volumes as well, not only the project in
  // memory.
  ASSERT_TRUE(load_project(reopened, s.session, target));
  for (int n : {1, 163}) EXPECT_EQ(reopened.slot(n).volume, 100) << n;
}

// A slot whose raw file is missing is left out; opening it must not create it on the card.
TEST_F(ImportFromCardTest, SlotWithoutRawFileIsSkippedAndTheCardStaysAsItWas) {
  // Slot 2 has a section but no 002.raw on the card.
  card.write("projekt.bak",
             kVersionLine + slot_lines(1, "horn.wav", 100) + slot_lines(2, "gone.wav", 100));
  card.write("001.raw", std::string(100, '\1'));
  // The card's listing before the import; any file the import created or altered on the card would
  // change it.
  const std::string cardBefore = card.listing();
  import();
  EXPECT_EQ(card.listing(), cardBefore);
  EXPECT_TRUE(pc.exists("horn.wav"));
  EXPECT_FALSE(pc.exists("gone.wav"));
  // The last status must not be the one the refusals and failed imports leave.
  EXPECT_NE(s.host.statuses.back(), "<704>");
}

// A raw file that cannot be read ends the import in the status line only; what was written stays.
TEST_F(ImportFromCardTest, UnreadableRawFileEndsTheImportAndTakesBackItsFiles) {
  card.write("projekt.bak",
             kVersionLine + slot_lines(1, "horn.wav", 100) + slot_lines(2, "bell.wav", 100));
  card.write("001.raw", std::string(100, '\1'));
  // A directory named like the raw file exists on the card but cannot be read as a file.
  std::filesystem::create_directory(card.file("002.raw"));
  EXPECT_FALSE(import());
  ASSERT_EQ(s.host.messages.size(), 1u);  // the reason, never a silent failure
  EXPECT_EQ(s.host.messages[0].icon, MessageIcon::Critical);
  EXPECT_EQ(s.host.statuses.back(), "<704>");
  // horn.wav, written from slot 1 before slot 2 failed, must be gone as well.
  EXPECT_EQ(pc.listing(), "");  // no half project left behind
}

struct HostileName {
  const char* name;
  const char* stored;    // FILENAME in the card's backup
  const char* expected;  // the file the import writes in the target folder; "" for none
};

class ImportNameTest : public ImportFromCardTest,
                       public ::testing::WithParamInterface<HostileName> {};

// However the backup names a sound, the WAV lands in the target folder and the new project names
// that very file.
TEST_P(ImportNameTest, NameIsReducedToItsNamePart) {
  const HostileName& h = GetParam();
  TempFolder outside;
  // "ABSOLUTE" is replaced by an absolute path into a separate temporary folder, which no literal
  // could give.
  const std::string stored =
      std::string(h.stored) == "ABSOLUTE" ? outside.file("abs.wav") : std::string(h.stored);
  card.write("projekt.bak", kVersionLine + slot_lines(1, stored, 100));
  card.write("001.raw", std::string(100, '\1'));
  // Renamed so that the TheProjectItself case stores exactly the project file's name.
  target = pc.file("a_project.qtx");
  ASSERT_TRUE(import());
  // No case may write outside the target folder, neither into the other folder nor one or two
  // levels above it.
  EXPECT_EQ(outside.listing(), "");
  for (const char* up : {"../up.wav", "../../up.wav"})
    EXPECT_FALSE(std::filesystem::exists(pc.file(up))) << up;
  const std::string expected = h.expected;
  EXPECT_EQ(pc.listing(), expected.empty() ? "a_project.qtx" : "a_project.qtx " + expected);
  // An empty expected name means slot 1 ends without a file name.
  EXPECT_EQ(project.slot(1).fileName, expected.empty() ? "" : pc.file(expected));
}

// Both kinds of parent step and a drive path keep only their last name part; ".." and the project
// file's own name write no sound.
INSTANTIATE_TEST_SUITE_P(
    Names, ImportNameTest,
    ::testing::Values(HostileName{"Bare", "horn.wav", "horn.wav"},
                      HostileName{"ParentBackslash", "..\\..\\up.wav", "up.wav"},
                      HostileName{"ParentSlash", "../../up.wav", "up.wav"},
                      HostileName{"WindowsPath", "C:\\Sounds\\horn.wav", "horn.wav"},
                      HostileName{"Absolute", "ABSOLUTE", "abs.wav"},
                      HostileName{"OnlyDots", "..", ""},
                      HostileName{"TheProjectItself", "x\\a_project.qtx", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonarik::testing
