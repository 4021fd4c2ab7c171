#include "sdcard/sound_file_conversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/wav_header.h"
#include "tests/fixtures/fixtures.h"
#include "tests/sdcard/tone_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {
namespace {

struct Source {
  const char* name;
  ToneFile tone;
};

const Source kSources[] = {
    {"u8.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 16000, 1}},
    {"s16.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 2}},
    {"s24.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2}},
    {"s32.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_32, 96000, 1}},
    {"float.wav", {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1}},
    {"extensible.wav", {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 44100, 2}},
    {"tone.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2}},
    {"tone.ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1}},
    {"tone.opus", {SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1}},
    {"tone.mp3", {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2}},
};

const PlayableFormat kTargets[] = {{44100, 16, false}, {22050, 8, false}, {44100, 16, true}};

TEST(SoundFileConversion, EverySourceKindBecomesAWavTheModulePlays) {
  TempFolder dir;
  TestSession t;
  constexpr double kSeconds = 1;
  for (const Source& source : kSources) {
    ASSERT_TRUE(write_tone(dir.file(source.name), source.tone, kSeconds)) << source.name;
    for (const PlayableFormat& target : kTargets) {
      SCOPED_TRACE(::testing::Message() << source.name << " to " << target.rate << " Hz "
                                        << target.bits << " bit" << (target.mono ? " mono" : ""));
      const std::string out = converted_file_path(dir.file(source.name), dir.path(), target);
      const SoundFileConversion result = convert_sound_file(dir.file(source.name), out, target);
      ASSERT_TRUE(result.ok()) << result.detail;
      EXPECT_EQ(result.clippedSamples, 0);

      const WavHeader header = read_wav_header(out);
      EXPECT_FALSE(wav_refusal(header, out, t.session));
      const int channels = target.mono ? 1 : source.tone.channels;
      EXPECT_EQ(header.rate, target.rate);
      EXPECT_EQ(header.bits, target.bits);
      EXPECT_EQ(header.channels, channels);
      EXPECT_EQ(result.written.channels, channels);
      // The duration stays within one sample per second.
      const double expected =
          static_cast<double>(result.source.frames) * target.rate / source.tone.rate;
      EXPECT_LE(std::abs(static_cast<double>(result.written.frames) - expected), kSeconds);
      EXPECT_EQ(header.dataSize, result.written.frames * channels * target.bits / 8);
      EXPECT_EQ(strongest_frequency(read_first_channel(out)), kToneHz);
    }
  }
}

TEST(SoundFileConversion, SamplesTheTargetHoldsExactlyAreCopiedWithoutDither) {
  TempFolder dir;
  ASSERT_TRUE(write_tone(dir.file("in.wav"), {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 44100, 2}, 0.1));
  ASSERT_TRUE(convert_sound_file(dir.file("in.wav"), dir.file("out.wav"), {}).ok());
  const std::string in = dir.read("in.wav"), out = dir.read("out.wav");
  const WavHeader a = parse_wav_header(in), b = parse_wav_header(out);
  ASSERT_EQ(a.dataSize, b.dataSize);
  EXPECT_EQ(in.substr(static_cast<size_t>(a.dataOffset), static_cast<size_t>(a.dataSize)),
            out.substr(static_cast<size_t>(b.dataOffset), static_cast<size_t>(b.dataSize)));
}

TEST(SoundFileConversion, ClippingIsLimitedAndCounted) {
  TempFolder dir;
  // A sine 1.5 times full scale lies beyond it for 1 - 2/pi * asin(1/1.5), about 54 %, of the time.
  ASSERT_TRUE(
      write_tone(dir.file("loud.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1}, 1, 1.5));
  const SoundFileConversion result =
      convert_sound_file(dir.file("loud.wav"), dir.file("out.wav"), {});
  ASSERT_TRUE(result.ok());
  EXPECT_NEAR(result.clipped_share(), 0.535, 0.02);
  const ToneSamples written = read_first_channel(dir.file("out.wav"));
  for (float v : written.samples) ASSERT_LE(std::abs(v), 1.0f);
}

TEST(SoundFileConversion, UnreadableSourceLeavesNoFile) {
  TempFolder dir;
  dir.write("notes.wav", "RIFF but nothing a sound library reads");
  const SoundFileConversion result =
      convert_sound_file(dir.file("notes.wav"), dir.file("out.wav"), {});
  EXPECT_EQ(result.failure, ConversionFailure::CannotRead);
  EXPECT_FALSE(result.detail.empty());
  EXPECT_FALSE(read_sound_file_format(dir.file("notes.wav")));
  EXPECT_EQ(dir.listing(), "notes.wav");
}

// A cut-off file would give a short sound, a source too long for a WAV file one whose size wraps:
// both are refused and leave no file behind.
TEST(SoundFileConversion, CutOffAndOversizedSourcesAreRefused) {
  TempFolder dir;
  for (const Source& source :
       {Source{"cut.flac", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1}},
        Source{"cut.mp3", {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1}}}) {
    ASSERT_TRUE(write_tone(dir.file(source.name), source.tone, 3)) << source.name;
    std::filesystem::resize_file(dir.file(source.name),
                                 std::filesystem::file_size(dir.file(source.name)) / 2);
    const SoundFileConversion result =
        convert_sound_file(dir.file(source.name), dir.file("out.wav"), {});
    EXPECT_EQ(result.failure, ConversionFailure::CannotRead)
        << source.name << ": " << result.detail;
    EXPECT_FALSE(result.detail.empty()) << source.name;
    EXPECT_FALSE(dir.exists("out.wav"));
  }
  // 3 GB of 8 bit at 22050 Hz are 12 GB at 16 bit and 44100 Hz; a sparse file costs no disk.
  const uint32_t dataBytes = 3'000'000'000u;
  std::string header = make_wav(1, 22050, 8, 0);
  for (int i = 0; i < 4; ++i) {
    header[4 + i] = static_cast<char>(((dataBytes + 36) >> (8 * i)) & 0xFF);
    header[40 + i] = static_cast<char>((dataBytes >> (8 * i)) & 0xFF);
  }
  dir.write("long.wav", header);
  std::filesystem::resize_file(dir.file("long.wav"), header.size() + dataBytes);
  const SoundFileConversion result =
      convert_sound_file(dir.file("long.wav"), dir.file("out.wav"), {});
  EXPECT_EQ(result.failure, ConversionFailure::CannotWrite);
  EXPECT_NE(result.detail.find("4 GiB"), std::string::npos) << result.detail;
  EXPECT_FALSE(dir.exists("out.wav"));
}

TEST(SoundFileConversion, NothingIsEverOverwritten) {
  TempFolder dir;
  ASSERT_TRUE(
      write_tone(dir.file("engine.flac"), {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1}, 0.1));
  const PlayableFormat mono8{22050, 8, true};
  EXPECT_EQ(converted_file_path(dir.file("engine.flac"), "", mono8),
            dir.file("engine-22050Hz-8bit-mono.wav"));
  dir.write("engine-44100Hz-16bit.wav", "mine");
  const std::string next = converted_file_path(dir.file("engine.flac"), "", {});
  EXPECT_EQ(next, dir.file("engine-44100Hz-16bit-2.wav"));

  // A target that appears between choosing the name and writing the file stays as it is.
  const SoundFileConversion result =
      convert_sound_file(dir.file("engine.flac"), dir.file("engine-44100Hz-16bit.wav"), {});
  EXPECT_EQ(result.failure, ConversionFailure::Exists);
  EXPECT_EQ(dir.read("engine-44100Hz-16bit.wav"), "mine");
  EXPECT_EQ(dir.listing(), "engine-44100Hz-16bit.wav engine.flac");
}

TEST(SoundFileConversion, DescribesTheSource) {
  TempFolder dir;
  ASSERT_TRUE(write_tone(dir.file("a.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2}, 0.1));
  const auto format = read_sound_file_format(dir.file("a.wav"));
  ASSERT_TRUE(format);
  EXPECT_EQ(describe_format(*format), "WAV 24 bit 48000 Hz stereo");
}

}  // namespace
}  // namespace sonarik::testing
