// sonarik-cli convert-sound run as a script runs it.
#include <gtest/gtest.h>

#include "core/wav_header.h"
#include "tests/sdcard/tone_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace sonarik::testing {
namespace {

ProgramRun convert(const TempFolder& home, const std::string& arguments) {
  return run_program(SONARIK_CLI, "--home " + home.path() + " convert-sound " + arguments);
}

TEST(ConvertSoundCli, ConvertsEveryReadableFileAndNamesTheOthers) {
  TempFolder home, in;
  ASSERT_TRUE(write_tone(in.file("idle.flac"), {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2}, 0.2));
  ASSERT_TRUE(write_tone(in.file("horn.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 1}, 0.2));
  in.write("broken.wav", "not a sound");
  const ProgramRun run =
      convert(home, in.file("idle.flac") + " " + in.file("broken.wav") + " " + in.file("horn.wav") +
                        " --out-dir " + in.file("out") + " --rate 22050 --bits 8 --mono");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  for (const std::string& line :
       {in.file("idle.flac") + ": FLAC 24 bit 48000 Hz stereo -> " +
            in.file("out/idle-22050Hz-8bit-mono.wav") + ": WAV 8 bit 22050 Hz mono, clipped 0.00 %",
        "convert-sound: " + in.file("broken.wav") + ": cannot be read as a sound file",
        in.file("horn.wav") + ": WAV float 96000 Hz mono -> "})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  const WavHeader written = read_wav_header(in.file("out/horn-22050Hz-8bit-mono.wav"));
  EXPECT_EQ(written.rate, 22050);
  EXPECT_EQ(written.bits, 8);
  EXPECT_EQ(written.channels, 1);
}

TEST(ConvertSoundCli, RefusesWhatTheModuleCannotPlayOrAMissingFolder) {
  TempFolder home, in;
  ASSERT_TRUE(write_tone(in.file("a.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1}, 0.1));
  const std::string refused[] = {"--out-dir " + in.path() + " --rate 48000",
                                 "--out-dir " + in.path() + " --bits 24", ""};
  for (const std::string& options : refused)
    EXPECT_EQ(convert(home, in.file("a.wav") + " " + options).exitCode, 1) << options;
  EXPECT_EQ(in.listing(), "a.wav");
  EXPECT_EQ(convert(home, in.file("a.wav") + " --out-dir " + in.path()).exitCode, 0);
  EXPECT_EQ(in.listing(), "a-44100Hz-16bit.wav a.wav");
}

// Sound slots scripted like settings: refused as the window refuses, converted with --convert,
// and the card gets the slot.
TEST(SetSoundCli, SlotsAreSetCheckedConvertedAndReachTheCard) {
  TempFolder home, in;
  const std::string cli = "--home " + home.path() + " ";
  const std::string project = in.file("truck.qtx");
  ASSERT_EQ(run_program(SONARIK_CLI, cli + "new " + project).exitCode, 0);
  ASSERT_TRUE(write_tone(in.file("idle.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2}, 0.5));
  const std::string saved = in.read("truck.qtx");

  struct Case {
    std::string arguments;
    int exitCode;
  };
  const Case refused[] = {
      {"SOUND001.FILENAME=" + in.file("idle.wav"), 1},  // 48000 Hz without --convert
      {"SOUND001.MODE=7", 1},
      {"SOUND001.VOLUME=301", 1},
      {"SOUND164.VOLUME=100", 1},
  };
  for (const Case& c : refused) {
    const ProgramRun run = run_program(SONARIK_CLI, cli + "set " + project + " " + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.out;
    EXPECT_EQ(in.read("truck.qtx"), saved) << c.arguments;
  }

  const ProgramRun set = run_program(
      SONARIK_CLI, cli + "--convert set " + project + " SOUND001.FILENAME=" + in.file("idle.wav") +
                       " SOUND001.VOLUME=150 SOUND001.MODE=2 SOUND001.DESCRIPTION=Idle");
  ASSERT_EQ(set.exitCode, 0) << set.out;
  const ProgramRun get = run_program(
      SONARIK_CLI, cli + "get " + project +
                       " SOUND001.FILENAME SOUND001.VOLUME SOUND001.MODE SOUND001.DESCRIPTION");
  EXPECT_EQ(get.out, "SOUND001.FILENAME=" + in.file("idle-44100Hz-16bit.wav") +
                         "\nSOUND001.VOLUME=150\nSOUND001.MODE=2\nSOUND001.DESCRIPTION=Idle\n");

  const ProgramRun card =
      run_program(SONARIK_CLI, cli + "card " + project + " --card " + in.file("card"));
  EXPECT_EQ(card.exitCode, 0) << card.out;
  EXPECT_TRUE(in.exists("card/001.raw"));
}

}  // namespace
}  // namespace sonarik::testing
