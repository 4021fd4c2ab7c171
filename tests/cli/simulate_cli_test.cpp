// sonarik-cli simulate on the example truck: the WAV file it writes and the trace it prints.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik {
namespace {

using testing::TempFolder;

testing::ProgramRun simulate(const TempFolder& home, const std::string& script,
                             const std::string& options) {
  home.write("drive.sim", script);
  return testing::run_program(
      SONARIK_CLI, "--home " + home.path() + " simulate " SONARIK_EXAMPLE " --script " +
                       home.file("drive.sim") + " --out " + home.file("out.wav") + " " + options);
}

TEST(SimulateCli, RendersTheExampleWithItsHornAndTrace) {
  TempFolder home;
  const testing::ProgramRun run = simulate(
      home, "# start, then the horn\n0 sound1 on\n3 key F1 down\n4 key F1 up\n5 end\n", "--trace");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const char* line :
       {"{\"t\": 0.00, \"event\": \"start\", \"slot\": 1, \"loop\": false, \"rate\": 44100}",
        "{\"t\": 3.00, \"event\": \"start\", \"slot\": 100, \"loop\": false,",
        "\"event\": \"start\", \"slot\": 101, \"loop\": true,",
        "{\"t\": 4.00, \"event\": \"stop\", \"slot\": 101,",
        "{\"t\": 4.00, \"event\": \"start\", \"slot\": 102, \"loop\": false,"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  const std::string wav = home.read("out.wav");
  ASSERT_EQ(wav.size(), 44u + 5 * 44100 * 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(static_cast<unsigned char>(wav[24]) | static_cast<unsigned char>(wav[25]) << 8, 44100);
  EXPECT_EQ(wav[22], 1);  // mono
  EXPECT_EQ(wav[34], 16);
}

TEST(SimulateCli, BadScriptLineIsRefusedAndNothingIsWritten) {
  TempFolder home;
  const testing::ProgramRun run = simulate(home, "0 sound1 on\n\n1 throttle 300\n2 end\n", "");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("drive.sim:3:"), std::string::npos) << run.out;
  EXPECT_FALSE(home.exists("out.wav"));
}

// Diagnosis records that say: engine idling (sound channel 1 plays slot 3), channel 1 at `pulse`.
std::string idling_records(int count, int pulse) {
  std::string r(256, '\0');
  r[0] = 0x02;
  r[5] = static_cast<char>(pulse >> 8);
  r[6] = static_cast<char>(pulse & 0xFF);
  r[25] = static_cast<char>(1125 >> 8);
  r[26] = static_cast<char>(1125 & 0xFF);
  r[74] = 3;
  std::string records;
  for (int i = 0; i < count; ++i) records += r;
  return records;
}

testing::ProgramRun simulate_recording(const TempFolder& home, const std::string& recording) {
  home.write("drive.dat", recording);
  return testing::run_program(
      SONARIK_CLI, "--home " + home.path() + " simulate " SONARIK_EXAMPLE " --recording " +
                       home.file("drive.dat") + " --out " + home.file("out.wav") + " --trace");
}

// A start, then a second of full forward and a second of full reverse, recorded at 20 records a
// second, sound exactly like the script that moves the slider so.
TEST(SimulateCli, RecordingRendersAsTheScriptOfTheSameDrive) {
  TempFolder scripted, recorded;
  const testing::ProgramRun byScript = simulate(
      scripted, "0 sound1 on\n0 sound2 off\n0 throttle 0\n2 throttle 255\n3 throttle 0\n4 end\n",
      "--trace");
  ASSERT_EQ(byScript.exitCode, 0) << byScript.out;
  const testing::ProgramRun byRecording = simulate_recording(
      recorded, idling_records(40, 750) + idling_records(20, 1500) + idling_records(20, 750));
  ASSERT_EQ(byRecording.exitCode, 0) << byRecording.out;
  // The drive moved: the truck pulled away.
  EXPECT_NE(byScript.out.find("\"slot\": 35"), std::string::npos) << byScript.out;
  EXPECT_EQ(byRecording.out, byScript.out);
  EXPECT_EQ(recorded.read("out.wav"), scripted.read("out.wav"));
}

TEST(SimulateCli, RecordingFaultsAreNamedAndOnlyAnUnusableOneWritesNothing) {
  TempFolder home;
  const std::string damaged = idling_records(2, 1125) + std::string(256, '\0') +
                              idling_records(1, 4000) + idling_records(1, 1125).substr(0, 40);
  const testing::ProgramRun run = simulate_recording(home, damaged);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const char* note :
       {"cut off after 40 of 256 bytes", "record 3 (0.10 s) holds no diagnosis frame",
        "record 4 (0.15 s) has a pulse of 4000 on channel 1"})
    EXPECT_NE(run.out.find(note), std::string::npos) << note << "\n" << run.out;
  EXPECT_TRUE(home.exists("out.wav"));

  TempFolder other;
  const testing::ProgramRun unusable = simulate_recording(other, std::string(1000, 'x'));
  EXPECT_EQ(unusable.exitCode, 1);
  EXPECT_NE(unusable.out.find("holds no diagnosis frame; nothing written"), std::string::npos)
      << unusable.out;
  EXPECT_FALSE(other.exists("out.wav"));
}

}  // namespace
}  // namespace sonarik
