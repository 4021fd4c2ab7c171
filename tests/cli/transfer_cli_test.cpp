// sonarik-cli send and import, run as a script would run them, against the module emulator.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixtures/fixtures.h"
#include "tests/support/emulator_process.h"
#include "tests/support/program_run.h"

namespace sonarik {
namespace {

using testing::EmulatorProcess;
using testing::TempFolder;

testing::ProgramRun cli(const std::string& arguments) {
  return testing::run_program(SONARIK_CLI, arguments);
}

int count_lines(const std::string& path, const std::string& part) {
  std::ifstream in(path);
  int count = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("file-received ", 0) == 0 && line.find(part) != std::string::npos) ++count;
  return count;
}

TEST(TransferCliTest, SendLeavesTheModuleFilesAndASecondSendNoSound) {
  TempFolder home;
  const std::string log = home.file("emulator.log");
  EmulatorProcess emulator({"--no-wire-time", "--log", log});
  const std::string send = "--home " + home.path() + " send " SONARIK_EXAMPLE " --device " +
                           emulator.device() + " --baud 1500000";
  const testing::ProgramRun first = cli(send);
  ASSERT_EQ(first.exitCode, 0) << first.out;
  for (const char* name : {"config.cfg", "a_seq.cfg", "f_seq.cfg", "sounds.cfg", "001.raw"})
    EXPECT_TRUE(std::ifstream(emulator.card() + name).good()) << name;
  const int sounds = count_lines(log, ".raw");
  EXPECT_GT(sounds, 0);
  const testing::ProgramRun second = cli(send);
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(count_lines(log, ".raw"), sounds);
  EXPECT_EQ(count_lines(log, "config.cfg"), 2);
  EXPECT_EQ(emulator.stop(), 0);
}

// The module keeps a sound wrong: --verify reads the sent sounds back too and fails on it.
TEST(TransferCliTest, SendVerifyReadsTheSentSoundsBack) {
  TempFolder home;
  home.write("horn.wav", testing::make_wav(1, 22050, 16, 8000));
  const std::string h = "--home " + home.path() + " ";
  ASSERT_EQ(cli(h + "new " + home.file("p.qtx")).exitCode, 0);
  ASSERT_EQ(
      cli(h + "set " + home.file("p.qtx") + " SOUND001.FILENAME=" + home.file("horn.wav")).exitCode,
      0);
  EmulatorProcess emulator({"--no-wire-time", "--fault", "corrupt-readback:001.raw"});
  const testing::ProgramRun run = cli(h + "send " + home.file("p.qtx") + " --verify --device " +
                                      emulator.device() + " --baud 1500000");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find("001.raw"), std::string::npos) << run.out;
  EXPECT_EQ(emulator.stop(), 0);
}

TEST(TransferCliTest, ImportWithoutABackupOnTheCardFails) {
  TempFolder home, card;
  const testing::ProgramRun run =
      cli("--home " + home.path() + " import --card " + card.path() + " " + home.file("o.qtx"));
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_FALSE(home.exists("o.qtx"));
}

TEST(TransferCliTest, ImportWritesTheProjectAndItsSounds) {
  TempFolder home, card, out;
  card.write("projekt.bak",
             "[SOUNDMODUL]\r\nVERSION=QTX-1 Sonarik V1.40a\r\n"
             "[SOUND001]\r\nFILENAME=horn.wav\r\nVOLUME=40\r\n");
  card.write("001.raw", std::string(88200, '\0'));
  const testing::ProgramRun run =
      cli("--home " + home.path() + " import --card " + card.path() + " " + out.file("t.qtx"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(out.read("horn.wav").size(), 88244u);
  EXPECT_TRUE(out.exists("t.qtx"));
}

// A card written from a project, imported and written again holds the same module files.
TEST(TransferCliTest, ImportedCardGivesBackTheSameModuleFiles) {
  TempFolder home, first, second, out;
  const std::string h = "--home " + home.path();
  ASSERT_EQ(cli(h + " --yes card " SONARIK_EXAMPLE " --card " + first.path()).exitCode, 0);
  const testing::ProgramRun import =
      cli(h + " import --card " + first.path() + " " + out.file("back.qtx"));
  ASSERT_EQ(import.exitCode, 0) << import.out;
  ASSERT_EQ(cli(h + " --yes card " + out.file("back.qtx") + " --card " + second.path()).exitCode,
            0);
  for (const char* name :
       {"config.cfg", "a_seq.cfg", "f_seq.cfg", "001.raw", "020.raw", "100.raw"}) {
    EXPECT_NE(first.read(name), "") << name;
    EXPECT_EQ(first.read(name), second.read(name)) << name;
  }
}

}  // namespace
}  // namespace sonarik
