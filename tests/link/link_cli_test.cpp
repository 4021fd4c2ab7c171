// sonarik-cli's cable commands against the emulator, run as a script runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "core/file_io.h"
#include "tests/support/emulator_process.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik::testing {
namespace {

testing::ProgramRun cli(const std::string& arguments) {
  return testing::run_program(SONARIK_CLI, arguments);
}

TEST(LinkCli, SendConfigLeavesTheBuiltFilesOnTheCard) {
  TempFolder home;
  EmulatorProcess emulator;
  const testing::ProgramRun build =
      cli("--home " + home.path() + " build " SONARIK_EXAMPLE " --out " + home.file("built"));
  ASSERT_EQ(build.exitCode, 0) << build.out;
  const testing::ProgramRun send = cli(
      "--home " + home.path() + " send-config " SONARIK_EXAMPLE " --device " + emulator.device());
  ASSERT_EQ(send.exitCode, 0) << send.out;
  EXPECT_EQ(emulator.stop(), 0);
  for (const char* name : {"config.cfg", "a_seq.cfg", "f_seq.cfg"}) {
    const std::string built = home.read(std::string("built/") + name);
    EXPECT_FALSE(built.empty()) << name;
    std::string onCard;
    EXPECT_TRUE(read_file_bytes(emulator.card() + name, onCard)) << name;
    EXPECT_EQ(onCard, built) << name;
  }
}

TEST(LinkCli, SendConfigVerifyReportsACorruptedCopy) {
  struct Case {
    std::vector<std::string> emulatorArguments;
    int exitCode;
  };
  for (const Case& c : {Case{{}, 0}, Case{{"--fault", "corrupt-readback:a_seq.cfg"}, 1}}) {
    TempFolder home;
    EmulatorProcess emulator(c.emulatorArguments);
    const testing::ProgramRun send =
        cli("--home " + home.path() + " send-config " SONARIK_EXAMPLE " --verify --device " +
            emulator.device());
    EXPECT_EQ(send.exitCode, c.exitCode) << send.out;
    EXPECT_EQ(send.out.find("a_seq.cfg") != std::string::npos, c.exitCode != 0) << send.out;
    EXPECT_EQ(emulator.stop(), 0);
  }
}

TEST(LinkCli, IdentifySendAndFetch) {
  TempFolder home;
  EmulatorProcess emulator({"--version", "V1.40a", "--firmware-key", "140a1"});
  const std::string device = " --device " + emulator.device();
  const testing::ProgramRun identify =
      cli("--home " + home.path() + " --verbose identify" + device);
  EXPECT_EQ(identify.exitCode, 0) << identify.out;
  // A device path is not a port number: "on /dev/pts/3", never "on COM/dev/pts/3".
  EXPECT_EQ(identify.out.find("COM/"), std::string::npos) << identify.out;
  EXPECT_NE(identify.out.find("QTX-1 V1.40a on " + emulator.device() + ", firmware key 140a1"),
            std::string::npos)
      << identify.out;
  home.write("note.txt", "round trip");
  ASSERT_EQ(cli("--home " + home.path() + " send-file " + home.file("note.txt") + device).exitCode,
            0);
  ASSERT_EQ(cli("--home " + home.path() + " fetch-file note.txt " + home.file("back.txt") + device)
                .exitCode,
            0);
  EXPECT_EQ(home.read("back.txt"), "round trip");
  const testing::ProgramRun missing =
      cli("--home " + home.path() + " fetch-file none.txt " + home.file("none") + device);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("State: 507"), std::string::npos) << missing.out;
  EXPECT_FALSE(home.exists("none"));
  EXPECT_EQ(cli("--home " + home.path() + " identify --port 99").exitCode, 1);
  EXPECT_EQ(emulator.stop(), 0);
}

}  // namespace
}  // namespace sonarik::testing
