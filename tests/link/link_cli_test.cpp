// sonarik-cli's cable commands against the emulator, run as a script runs them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/file_io.h"
#include "tests/support/emulator_process.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik::testing {
namespace {

// Each call is a separate run of the built program; the result carries its exit code and its
// output.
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
  // Each built file must be non-empty and byte-equal to its copy on the card.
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
  // A clean send exits with 0 and names no file; a corrupted read-back of a_seq.cfg exits with 1
  // and names it.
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
  // Version and key are fixed so the identify line can be matched exactly.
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
  // The file is sent to the card and fetched back under another name, so the round trip compares
  // the content.
  ASSERT_EQ(cli("--home " + home.path() + " send-file " + home.file("note.txt") + device).exitCode,
            0);
  ASSERT_EQ(cli("--home " + home.path() + " fetch-file note.txt " + home.file("back.txt") + device)
                .exitCode,
            0);
  EXPECT_EQ(home.read("back.txt"), "round trip");
  // Fetching a file not on the card exits with 1, prints state 507, and leaves no local file.
  const testing::ProgramRun missing =
      cli("--home " + home.path() + " fetch-file none.txt " + home.file("none") + device);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("State: 507"), std::string::npos) << missing.out;
  EXPECT_FALSE(home.exists("none"));
  // An unknown port number with no device given exits with 1.
  EXPECT_EQ(cli("--home " + home.path() + " identify --port 99").exitCode, 1);
  EXPECT_EQ(emulator.stop(), 0);
}

// Waits until the emulator's log holds `line`, at most `seconds`.
bool log_shows(const std::string& log, const std::string& line, double seconds) {
  // The log is reread whole every 20 ms until the line shows or the deadline passes; a log not yet
  // readable is simply tried again.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (std::string text; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(20)))
    if (read_file_bytes(log, text) && text.find(line) != std::string::npos) return true;
  return false;
}

// A send cut off mid-way (the program killed, the cable pulled) leaves the module waiting out
// its block time, about 3.5 s, and taking whatever comes as the file's data. A retry in that time
// finds no module and says so; once the module has given up, the retry goes through.
TEST(LinkCli, RetryAfterAnInterruptedTransfer) {
  TempFolder home;
  const std::string log = home.file("emulator.log");
  EmulatorProcess emulator({"--log", log});
  // At 115200 baud and ten bits a byte, about 11520 bytes go per second, so 200000 bytes take some
  // 17 s, far longer than the waits below.
  home.write("big.bin", std::string(200'000, 'q'));  // some 17 s at 115200 baud
  const std::string homeOption = "--home " + home.path();
  const std::string device = " --device " + emulator.device();

  const pid_t send = ::fork();
  ASSERT_GE(send, 0);
  // The child silences its output and replaces itself with the program; exit code 127 means the
  // exec failed.
  if (send == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(SONARIK_CLI, SONARIK_CLI, "--home", home.path().c_str(), "send-file",
            home.file("big.bin").c_str(), "--device", emulator.device().c_str(), nullptr);
    ::_exit(127);
  }
  // The wait is up to 10 s for the first file frame, and then 800 ms lets the send get into the
  // data blocks.
  const bool sending = log_shows(log, "frame 0x06", 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));  // into the file's blocks
  ::kill(send, SIGKILL);
  ::waitpid(send, nullptr, 0);
  // The check comes after the kill and the reap, so a failed wait never leaves the child running.
  ASSERT_TRUE(sending);

  // Within the module's block time, identify finds no module and exits with 1 with the not-found
  // message.
  const ProgramRun early = cli(homeOption + " identify" + device);
  EXPECT_EQ(early.exitCode, 1) << early.out;
  EXPECT_NE(early.out.find("No QTX-1 found"), std::string::npos) << early.out;

  // Once the emulator logs the abandoned transfer, identify succeeds again.
  ASSERT_TRUE(log_shows(log, "transfer-abandoned big.bin", 10));
  const ProgramRun later = cli(homeOption + " identify" + device);
  EXPECT_EQ(later.exitCode, 0) << later.out;
  EXPECT_EQ(emulator.stop(), 0);
}

}  // namespace
}  // namespace sonarik::testing
