// sonarik-cli's diagnosis and trigger commands against the emulator, run as a script runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "link/diagnosis_frame.h"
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

// Overlapping matches count, because each search resumes one past the last hit: "aaa" holds "aa"
// twice. An empty part matches at every position and gives text.size() + 1.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Frames with a battery value of their own, so each one is recognised.
std::string frames(int n, size_t tail = 0) {
  std::string bytes;
  for (int i = 0; i < n; ++i) {
    std::string frame(kDiagnosisFrameSize, '\0');
    frame[0] = 0x02;
    // The step of 56 is one volt, the same scale the decoder tests show, where 672 reads 12,0 V
    // and 560 reads 10,0 V.
    const int battery = 672 + 56 * i;  // 12.0 V, 13.0 V, 14.0 V
    // The battery value is stored high byte first in bytes 64 and 65.
    frame[64] = static_cast<char>(battery >> 8);
    frame[65] = static_cast<char>(battery & 0xFF);
    bytes += frame;
  }
  // The tail is filler shorter than a frame, so playback has a partial record to ignore.
  return bytes + std::string(tail, '\x7F');
}

// A missing or unreadable log gives an empty list.
std::vector<std::string> log_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DiagnosisCli, DiagnoseShowsAndRecordsFrames) {
  TempFolder home;
  home.write("served.dat", frames(1));
  // The emulator serves a recording of one frame, so every poll is answered with that same frame.
  EmulatorProcess emulator({"--diagnosis", home.file("served.dat")});
  const testing::ProgramRun run =
      cli("--home " + home.path() + " --decimal-mark , diagnose --frames 3 --json --record " +
          home.file("rec.dat") + " --device " + emulator.device());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Three frames were asked for and the one served frame is returned each time, so the same
  // battery text appears three times.
  EXPECT_EQ(count(run.out, "\"battery\":\"12,0 V\""), 3u) << run.out;
  // Frame 3 at 20 records per second is (3 - 1) / 20 = 0,100 s, written with the comma chosen by
  // --decimal-mark.
  EXPECT_NE(run.out.find("{\"frame\":\"3\",\"recordTime\":\"000,100 s\""), std::string::npos)
      << run.out;
  // Each shown frame is also written whole to the recording, so the file is three frames long.
  EXPECT_EQ(home.read("rec.dat").size(), 3 * kDiagnosisFrameSize);
  EXPECT_EQ(emulator.stop(), 0);
}

TEST(DiagnosisCli, PlaybackShowsWholeRecordsOnly) {
  TempFolder home;
  // Three frames of kDiagnosisFrameSize plus the 232-byte tail make the 1000 bytes, and only the
  // three whole records are played.
  home.write("run.dat", frames(3, 232));  // 1000 bytes
  const testing::ProgramRun run =
      cli("--home " + home.path() + " --decimal-mark , play-recording " + home.file("run.dat"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(count(run.out, "record: "), 3u) << run.out;
  EXPECT_NE(run.out.find("record: 3\ntime: 000,100 s\n"), std::string::npos) << run.out;
  // Record 3 holds the third frame, 672 + 2 * 56 = 784, which shows as 14,0 V.
  EXPECT_NE(run.out.find("battery: 14,0 V"), std::string::npos) << run.out;
  // A recording that does not exist ends the run with exit code 1.
  EXPECT_EQ(cli("--home " + home.path() + " play-recording " + home.file("none.dat")).exitCode, 1);
}

TEST(DiagnosisCli, TriggerSwitchesInRemoteTriggerMode) {
  TempFolder home;
  EmulatorProcess emulator({"--log", home.file("log")});
  const testing::ProgramRun run =
      cli("--home " + home.path() + " trigger 66 on --device " + emulator.device());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(emulator.stop(), 0);
  std::vector<std::string> frames;
  // Only the frame lines are kept, so other log entries do not disturb the comparison.
  for (const std::string& line : log_lines(home.file("log")))
    if (line.rfind("frame ", 0) == 0) frames.push_back(line);
  // The exact command codes and their order are fixed here, not just their presence.
  EXPECT_EQ(frames,
            (std::vector<std::string>{"frame 0x01", "frame 0x04", "frame 0x05", "frame 0x04"}));
}

TEST(DiagnosisCli, FailuresAndMisuseGiveNonZeroExitCodes) {
  TempFolder home;
  // The faults hit 0x05, a frame the trigger command sends in the test above, and 0x02, the frame
  // the diagnosis polls fail on in the poll tests.
  EmulatorProcess emulator({"--fault", "wrong-reply:0x05", "--fault", "no-reply:0x02"});
  const std::string device = " --device " + emulator.device();
  struct Case {
    std::string arguments;
    int exitCode;
  };
  // The first two cases fail at the device; the last three are rejected arguments (channel 173,
  // state "maybe", zero frames), and all of them must exit with 1.
  for (const Case& c : {Case{"trigger 1 on" + device, 1}, Case{"diagnose" + device, 1},
                        Case{"trigger 173 on" + device, 1}, Case{"trigger 1 maybe" + device, 1},
                        Case{"diagnose --frames 0" + device, 1}})
    EXPECT_EQ(cli("--home " + home.path() + " " + c.arguments).exitCode, c.exitCode) << c.arguments;
}

}  // namespace
}  // namespace sonarik::testing
