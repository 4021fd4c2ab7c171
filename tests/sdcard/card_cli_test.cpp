// sonarik-cli card and export-sounds, run as a script runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sdcard/sound_list.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

const std::string kCli = SONARIK_CLI;
const std::string kExample = SONARIK_EXAMPLE;

testing::ProgramRun cli(const TempFolder& home, const std::string& arguments) {
  return testing::run_program(kCli, "--home " + home.path() + " " + arguments);
}

// Every slot the list names in use has its raw file on the card, and no other slot has one.
void expect_sound_set(const TempFolder& card) {
  const std::vector<std::string> lines = sound_list_lines(card.read("sounds.cfg"));
  ASSERT_EQ(lines.size(), 163u);
  int inUse = 0;
  for (int n = 1; n <= 163; ++n) {
    const bool used = !lines[n - 1].empty() && lines[n - 1][0] != ' ';
    inUse += used;
    EXPECT_EQ(card.exists(raw_file_name(n)), used) << n;
  }
  EXPECT_GT(inUse, 0);
}

TEST(CardCli, WritesACompleteCardFolder) {
  TempFolder home;
  TempFolder card;
  home.write("module.bin", "HEADQX14a" + std::string(100, 'f'));
  const testing::ProgramRun run = cli(home, "card " + kExample + " --card " + card.path() +
                                                " --firmware " + home.file("module.bin"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const char* name :
       {"config.cfg", "a_seq.cfg", "f_seq.cfg", "plw.cfg", "firmware.bin", "sounds.cfg",
        "projekt.bak", "defrag.cfg", "backup/sounds.cfg", "backup/truck.qtx"})
    EXPECT_TRUE(card.exists(name)) << name;
  EXPECT_EQ(card.read("config.cfg").size(), 2705u);
  EXPECT_EQ(card.read("plw.cfg").size(), 6u);
  EXPECT_EQ(card.read("firmware.bin"), home.read("module.bin"));
  EXPECT_EQ(card.read("defrag.cfg"), "1\r\n");
  expect_sound_set(card);
}

TEST(CardCli, ExportSoundsWritesOnlyTheSoundSet) {
  TempFolder home;
  TempFolder card;
  const testing::ProgramRun run = cli(home, "export-sounds " + kExample + " --card " + card.path());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  expect_sound_set(card);
  EXPECT_FALSE(card.exists("config.cfg"));
  EXPECT_FALSE(card.exists("projekt.bak"));
}

// A card folder that cannot exist (below a plain file) is refused; a missing one is made.
TEST(CardCli, RefusesAMissingOrImpossibleCard) {
  TempFolder home;
  home.write("plain-file", "x");
  for (const std::string& arguments :
       {"card " + kExample, "card " + kExample + " --card " + home.file("plain-file/card"),
        "card " + kExample + " --card " + home.path() + " --firmware " + home.file("none.bin"),
        "export-sounds " + kExample,
        "export-sounds " + kExample + " --card " + home.file("plain-file/gone")})
    EXPECT_EQ(cli(home, arguments).exitCode, 1) << arguments;
  EXPECT_EQ(cli(home, "export-sounds " + kExample + " --card " + home.file("new-card")).exitCode,
            0);
  EXPECT_TRUE(home.exists("new-card/sounds.cfg"));
}

}  // namespace
}  // namespace sonarik
