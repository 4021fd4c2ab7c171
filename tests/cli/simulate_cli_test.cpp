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

}  // namespace
}  // namespace sonarik
