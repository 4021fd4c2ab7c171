#include "sdcard/sound_conversion.h"

#include <gtest/gtest.h>

#include "tests/sdcard/wav_builder.h"

namespace sonarik::testing {
namespace {

std::vector<uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}
std::string u8(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TEST(SoundConversionTest, EachFormatConvertsByItsRule) {
  struct Case {
    int format;
    int volume;
    std::string input;
    std::vector<int> output;
    size_t clipped;
  };
  const Case cases[] = {
      // 8-bit samples are unsigned; the 22050 Hz formats insert the mean of neighbours and the
      // last unit is its own neighbour.
      {1, 100, u8({0, 128, 255}), {-32768, -16384, 0, 16256, 32512, 32512}, 0},
      {2, 100, u8({0, 255, 128, 128}), {-128, -64, 0, 0}, 0},
      {3, 100, u8({0, 255}), {-32768, 32512}, 0},
      {4, 100, u8({0, 255, 129, 129}), {-128, 256}, 0},
      // Means round halves to even: 1.5 -> 2, -0.5 -> 0.
      {5, 100, samples16({1, 2, -3}), {1, 2, 2, 0, -3, -3}, 0},
      {6, 100, samples16({1, 2, 5, 6}), {2, 4, 6, 6}, 0},
      {7, 100, samples16({32767, -32768, 0}), {32767, -32768, 0}, 0},
      {8, 100, samples16({1, 2, 2, 3, -1, -2, -2, -3}), {2, 2, -2, -2}, 0},
      // A trailing partial frame is not a sample.
      {8, 100, samples16({4, 6}) + u8({9}), {5}, 0},
      // The volume scales, rounds halves to even and clamps, counting each clamped sample.
      {7, 200, samples16({20000, -20000, 100}), {32767, -32768, 200}, 2},
      {7, 50, samples16({3, 5, -3}), {2, 2, -2}, 0},
      {5, 300, samples16({20000, 0}), {32767, 30000, 0, 0}, 1},
      {7, 100, "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "format " << c.format << " volume " << c.volume);
    const std::vector<uint8_t> in = bytes_of(c.input);
    std::vector<uint8_t> out;
    EXPECT_EQ(convert_piece(c.format, in.data(), in.size(), c.volume, out), c.clipped);
    EXPECT_EQ(raw_samples(out), c.output);
  }
}

TEST(SoundConversionTest, FormatFromBitsChannelsAndRate) {
  struct Case {
    int bits, channels;
    int64_t rate;
    int format;
  };
  const Case cases[] = {{8, 1, 22050, 1},  {8, 2, 22050, 2},  {8, 1, 44100, 3},  {8, 2, 44100, 4},
                        {16, 1, 22050, 5}, {16, 2, 22050, 6}, {16, 1, 44100, 7}, {16, 2, 44100, 8},
                        {16, 1, 48000, 0}, {24, 2, 44100, 0}, {16, 3, 44100, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    WavHeader header;
    header.bits = c.bits;
    header.channels = c.channels;
    header.rate = c.rate;
    EXPECT_EQ(conversion_format(header), c.format) << c.bits << "/" << c.channels << "/" << c.rate;
  }
}

TEST(SoundConversionTest, RawSizeForData) {
  struct Case {
    int format;
    size_t data, raw;
  };
  const Case cases[] = {{1, 1000, 4000}, {4, 1000, 1000}, {6, 1000, 1000},
                        {8, 4000, 2000}, {8, 4002, 2000}, {3, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(raw_bytes_for(c.format, c.data), c.raw) << c.format;
}

}  // namespace
}  // namespace sonarik::testing
