/*
 * Checks that parse_wav_header reads channels, rate and bits from their fixed places and finds the
 * first data chunk, using header bytes built by wav_bytes and then edited. The cases cover
 * lowercase and mixed-case tags, a data tag that comes too late, a size with its top bit set,
 * empty input and a 24-bit header.
 */
#include "core/wav_header.h"

#include <gtest/gtest.h>

#include "tests/sdcard/wav_builder.h"

namespace sonarik::testing {
namespace {

TEST(WavHeaderTest, FactsAtFixedPlacesAndTheFirstData) {
  // The "riff" tag at offset 0 and the "DaTa" tag at 36 still give riff true and a size of 4, so
  // tags are matched whatever their case.
  std::string lowerCase = wav_bytes(1, 22050, 8, "abcd");
  lowerCase.replace(0, 4, "riff");
  lowerCase.replace(36, 4, "DaTa");
  // This header has no data. Its data tag becomes "junk", and padding puts the only "data" tag at
  // byte 4994 with just one size byte after it, so size and offset come back as -1.
  std::string lateData = wav_bytes(2, 44100, 16, "");
  lateData.replace(36, 4, "junk");
  lateData.resize(4994, 'x');
  lateData += "data\x10";  // the size would reach beyond the bytes read
  // The declared size 0x80000000 goes into the 32-bit field unchanged and is expected back as
  // INT32_MIN, so the field is read as a signed value.
  std::string negative = wav_bytes(1, 44100, 16, "", 0x80000000LL);
  struct Case {
    const char* name;
    std::string bytes;
    WavHeader expected;
  };
  const Case cases[] = {
      {"standard", wav_bytes(2, 44100, 16, "xyzw"), {true, 2, 44100, 16, 4, 44}},
      {"any case", lowerCase, {true, 1, 22050, 8, 4, 44}},
      {"data too late", lateData, {true, 2, 44100, 16, -1, -1}},
      {"negative size", negative, {true, 1, 44100, 16, INT32_MIN, 44}},
      {"empty", "", {false, 0, 0, 0, -1, -1}},
      {"48 kHz 24-bit", wav_bytes(2, 48000, 24, ""), {true, 2, 48000, 24, 0, 44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WavHeader h = parse_wav_header(c.bytes);
    EXPECT_EQ(h.riff, c.expected.riff);
    EXPECT_EQ(h.channels, c.expected.channels);
    EXPECT_EQ(h.rate, c.expected.rate);
    EXPECT_EQ(h.bits, c.expected.bits);
    EXPECT_EQ(h.dataSize, c.expected.dataSize);
    EXPECT_EQ(h.dataOffset, c.expected.dataOffset);
  }
}

}  // namespace
}  // namespace sonarik::testing
