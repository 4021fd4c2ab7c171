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

}  // namespace
}  // namespace sonarik::testing
