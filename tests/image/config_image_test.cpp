#include "image/config_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/cv_catalogue.h"
#include "core/project_io.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

struct Built {
  testing::TestSession ts;
  CvStore store{};
  std::optional<ImageBuildFailure> failure;
};

std::unique_ptr<Built> build(Project& project) {
  auto b = std::make_unique<Built>();
  b->store.fill(0xEE);
  b->failure = build_config_image(project, b->ts.session, b->store);
  return b;
}

int word(const CvStore& s, int cv) {
  return s[cv] * 256 + s[cv + 1];
}

TEST(ConfigImage, NewProjectHasHeaderAndClearedUnusedBytes) {
  Project p = testing::new_project();
  auto b = build(p);
  ASSERT_FALSE(b->failure);
  EXPECT_EQ(b->store[0], 101);
  EXPECT_EQ(b->store[1], 1);
  EXPECT_EQ(b->store[2], 4);
  EXPECT_EQ(b->store[3], 0);
  for (int cv : {24, 43, 48, 49, 91, 99, 128, 143, 268, 403, 409, 504, 600 + 14, 2048, 2049, 2376,
                 2377, 2704})
    EXPECT_EQ(b->store[cv], 0) << "CV " << cv;
}

// One setting changed on a new project, one byte checked.
struct SettingCase {
  const char* what;
  std::vector<std::pair<int, double>> settings;
  int cv;
  int expected;
};

class SettingBytes : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingBytes, StoreTheConvertedValue) {
  const SettingCase& c = GetParam();
  Project p = testing::new_project();
  for (const auto& [cv, value] : c.settings) p.cv.set(cv, value);
  auto b = build(p);
  ASSERT_FALSE(b->failure) << "CV " << b->failure->cv;
  EXPECT_EQ(b->store[c.cv], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ConfigImage, SettingBytes,
    ::testing::Values(SettingCase{"warm start 255 is 254", {{203, 255}}, 203, 254},
                      SettingCase{"warm start 254 stays", {{203, 254}}, 203, 254},
                      SettingCase{"brake afterglow off is 1", {{201, 0}}, 201, 1},
                      SettingCase{"brake afterglow 7", {{201, 7}}, 201, 7},
                      SettingCase{"indicator switch-off off", {{200, 0}}, 200, 0},
                      SettingCase{"random time 60 s", {{108, 60}}, 108, 60},
                      SettingCase{"random time 65 s", {{109, 65}}, 109, 61},
                      SettingCase{"random time 999 s", {{123, 999}}, 123, 248},
                      SettingCase{"total volume 100 %", {{210, 100}}, 210, 220},
                      SettingCase{"total volume 10 %", {{210, 10}}, 210, 112},
                      SettingCase{"threshold 1 stored as is", {{130, 50}}, 130, 50},
                      SettingCase{"threshold 3 from the far end", {{132, 50}}, 132, 206},
                      SettingCase{"threshold 4 of Prop #16", {{901, 4}}, 901, 252},
                      SettingCase{"direct travel minus 100", {{324, -100}}, 324, 156},
                      SettingCase{"direct travel plus 100", {{1110, 100}}, 1110, 100},
                      SettingCase{"pitch change minus 50", {{47, -50}}, 47, 25},
                      SettingCase{"pitch change plus 20", {{47, 20}}, 47, 120},
                      SettingCase{"second sound neutral 1.5 ms", {{96, 1.5}}, 96, 150},
                      SettingCase{"second sound top speed", {{98, 300}}, 98, 240},
                      SettingCase{"forward stages from the list", {{14, 2}}, 14, 3},
                      SettingCase{"light flicker off", {{209, 0}}, 209, 255},
                      SettingCase{"dynamic volume", {{211, 6}}, 211, 80},
                      SettingCase{"incandescent effect strong", {{124, 2}}, 124, 18},
                      SettingCase{"low battery volts", {{212, 7.2}}, 212, 101},
                      SettingCase{"servo speed top position", {{320, 20}}, 320, 30},
                      SettingCase{"infrared servo speed", {{343, 17}}, 343, 20},
                      SettingCase{"servo speed below the top", {{321, 12}}, 321, 12},
                      SettingCase{"trigger delay in 10 ms", {{480, 250}}, 480, 25},
                      SettingCase{"light switch steps down", {{727, 2}}, 727, 254},
                      SettingCase{"light switch steps up", {{726, 1}}, 726, 5},
                      SettingCase{"throttle point 0 is 1", {{755, 0}}, 755, 1},
                      SettingCase{"expansion outputs 9 and 10", {{700, 0x3FF}}, 701, 3},
                      SettingCase{"option bits keep the known bits", {{479, 0xFF}}, 479, 0x1B},
                      SettingCase{"manual multiswitch timing rounds half to even",
                                  {{90, 13}, {82, 142.5}},
                                  82,
                                  142},
                      SettingCase{"servo 1 home position", {{300, 1500}}, 301, 1125 & 255}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Values that do not fit their byte end the build at the step it had reached.
struct FailureCase {
  int cv;
  double value;
  int state;
  int error;
};

class FailingSettings : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingSettings, EndTheBuildWithItsState) {
  const FailureCase& c = GetParam();
  Project p = testing::new_project();
  p.cv.set(c.cv, c.value);
  auto b = build(p);
  ASSERT_TRUE(b->failure);
  EXPECT_EQ(b->failure->cv, c.cv);
  EXPECT_EQ(b->failure->errorNumber, c.error);
  EXPECT_EQ(b->failure->progressState, c.state);
  EXPECT_EQ(b->ts.session.ops.progressState, c.state);
}

INSTANTIATE_TEST_SUITE_P(
    ConfigImage, FailingSettings,
    ::testing::Values(FailureCase{10, std::numeric_limits<double>::quiet_NaN(), 101, 13},
                      FailureCase{181, 300, 102, 6}, FailureCase{324, -129, 102, 6},
                      FailureCase{132, 0, 102, 6}, FailureCase{220, -2, 102, 6},
                      FailureCase{50, 300, 103, 6}, FailureCase{750, 256, 103, 6},
                      FailureCase{44, 256, 200, 6},
                      FailureCase{24, std::numeric_limits<double>::quiet_NaN(), 201, 13}));

// Older files keep -1 for "no function" in the multiswitch lists; such a project must still build.
TEST(ConfigImage, MultiswitchWithoutFunctionBuilds) {
  Project p = testing::new_project();
  for (int cv = 50; cv <= 73; ++cv) p.cv.set(cv, -1);
  for (int cv = 360; cv <= 383; ++cv) p.cv.set(cv, -1);
  auto b = build(p);
  EXPECT_FALSE(b->failure);
}

// Every setting the catalogue copies into the byte of its number lands there, converted as its
// row says; one that no step of the builder writes would leave the byte at 0.
TEST(ConfigImage, CatalogueCopiesLandInTheirBytes) {
  struct Case {
    double value;
    int stored;
  };
  auto case_of = [](const CvEntry& entry) {
    if (entry.imageByte == CvImageByte::Signed) return Case{-3, 253};
    if (entry.imageByte == CvImageByte::Bits) return Case{0x3FF, int(entry.mask & 0xFF)};
    return Case{3, 3};
  };
  Project p = testing::new_project();
  for (const CvEntry& entry : cv_catalogue())
    if (entry.imageByte != CvImageByte::Computed) p.cv.set(entry.cv, case_of(entry).value);
  auto b = build(p);
  ASSERT_FALSE(b->failure);
  for (const CvEntry& entry : cv_catalogue())
    if (entry.imageByte != CvImageByte::Computed) {
      EXPECT_EQ(b->store[entry.cv], case_of(entry).stored) << "CV" << entry.cv;
    }
  // Checked and signed bytes come from typed fields: a text that is no number stops the build.
  for (const CvEntry& entry : cv_catalogue())
    if (entry.imageByte == CvImageByte::Checked || entry.imageByte == CvImageByte::Signed) {
      Project typed = testing::new_project();
      typed.cv.set(entry.cv, std::numeric_limits<double>::quiet_NaN());
      b = build(typed);
      ASSERT_TRUE(b->failure) << "CV" << entry.cv;
      EXPECT_EQ(b->failure->errorNumber, kTypeMismatchError) << "CV" << entry.cv;
    }
}

TEST(ConfigImage, FailureTextNamesStateErrorAndByte) {
  EXPECT_EQ(image_failure_text({102, 6, 181}), "State: 102\nError: 6\nOverflow (CV 181)");
}

TEST(ConfigImage, LenientFieldWithoutNumberReadsZero) {
  Project p = testing::new_project();
  p.cv.set(181, std::numeric_limits<double>::quiet_NaN());
  auto b = build(p);
  ASSERT_FALSE(b->failure);
  EXPECT_EQ(b->store[181], 0);
}

// A file with text where a number belongs keeps the text: a save gives it back, a field that
// must hold a number fails the build, a lenient one reads the number the text begins with.
TEST(ConfigImage, TextFromTheFileIsKeptAndFailsAStrictField) {
  testing::TestSession ts;
  std::string file = project_file_text(testing::new_project(), "", SaveMode::Interactive, ',');
  auto put = [&file](const std::string& key, const std::string& value) {
    const size_t at = file.find("\r\n" + key + "=") + 2;
    file.replace(at, file.find("\r\n", at) - at, key + "=" + value);
  };
  put("CV010", "abc");
  put("CV174", "12abc");
  put("CV401", "abc");
  Project p;
  ASSERT_TRUE(load_project_bytes(p, ts.session, "/p/t.qtx", file, false));
  const std::string saved = project_file_text(p, "", SaveMode::Interactive, ',');
  for (const char* line : {"\r\nCV010=abc\r\n", "\r\nCV174=12abc\r\n", "\r\nCV401=2\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  auto b = build(p);
  ASSERT_TRUE(b->failure);
  EXPECT_EQ(b->failure->errorNumber, kTypeMismatchError);
  EXPECT_EQ(b->failure->cv, 10);

  // A value typed over the text replaces it.
  p.cv.set(10, 7);
  b = build(p);
  ASSERT_FALSE(b->failure) << "CV " << b->failure->cv;
  EXPECT_EQ(b->store[10], 7);
  EXPECT_EQ(b->store[174], 12);
  EXPECT_EQ(project_file_text(p, "", SaveMode::Interactive, ',').find("CV010=abc"),
            std::string::npos);
}

// Multiswitch 1 positions 0..23 hold functions 101..124, so each byte tells where it came from.
Project multiswitch_project(int type) {
  Project p = testing::new_project();
  for (int pos = 0; pos < 24; ++pos) p.cv.set(50 + pos, 101 + pos);
  p.cv.set(90, type);
  p.cv.set(353, 0x01);  // memory box of position 0
  return p;
}

uint32_t mask(const CvStore& s, int first) {
  return static_cast<uint32_t>(s[first]) << 24 | s[first + 1] << 16 | s[first + 2] << 8 |
         s[first + 3];
}

TEST(Multiswitch, PairReversalSwapsPairsAndMemory) {
  Project p = multiswitch_project(1);
  auto b = build(p);
  EXPECT_EQ(b->store[64], 101);  // position 0
  EXPECT_EQ(b->store[51], 116);  // position 15
  EXPECT_EQ(b->store[66], 117);  // position 16 stays
  EXPECT_EQ(mask(b->store, 350), 1u << 14);
  EXPECT_EQ(b->store[90], 1);
  const int timing[] = {38, 255, 79, 101, 131, 188, 1, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b->store[82 + i], timing[i]);
}

TEST(Multiswitch, TwelveWayMovesPositionsToOddBytes) {
  Project p = multiswitch_project(5);
  p.cv.set(353, 0x08);  // position 3
  auto b = build(p);
  EXPECT_EQ(b->store[57], 103);  // position 2
  EXPECT_EQ(b->store[55], 104);  // position 3
  for (int cv = 50; cv <= 64; cv += 2) EXPECT_EQ(b->store[cv], 0) << cv;
  EXPECT_EQ(mask(b->store, 350), 1u << 5);  // destination 2 takes position 3
  EXPECT_EQ(b->store[90], 3);
}

TEST(Multiswitch, SixteenWayExchangesTheFirstTwo) {
  Project p = multiswitch_project(6);
  auto b = build(p);
  EXPECT_EQ(b->store[53], 101);
  EXPECT_EQ(b->store[51], 102);
  EXPECT_EQ(b->store[81], 116);
  for (int cv = 50; cv <= 80; cv += 2) EXPECT_EQ(b->store[cv], 0) << cv;
  // Position 0's memory moves to entry 3; the even entries keep theirs.
  EXPECT_EQ(mask(b->store, 350), 1u << 3 | 1u);
  EXPECT_EQ(b->store[89], 16);
}

TEST(Multiswitch, AdapterTypeConvertsMultiswitch1) {
  Project p = multiswitch_project(8);
  p.cv.set_bit(5, 4, true);
  p.cv.set(52, 45);  // the light switch plus function latches on the adapter
  p.cv.set(353, 0);
  auto b = build(p);
  EXPECT_EQ(b->store[5] & 0x12, 0x02);
  for (int k = 0; k < 15; ++k) {
    EXPECT_EQ(b->store[270 + k], b->store[50 + 2 * k]);
    EXPECT_EQ(b->store[285 + k], b->store[51 + 2 * k]);
  }
  EXPECT_EQ(b->store[486], 22);
  EXPECT_EQ(b->store[487], 10);
  EXPECT_EQ((std::vector<int>{b->store[134], b->store[135], b->store[136], b->store[137]}),
            (std::vector<int>{50, 49, 206, 205}));
  for (int cv = 82; cv <= 89; ++cv) EXPECT_EQ(b->store[cv], 0);
  EXPECT_EQ(mask(b->store, 350), 1u << 2);
  EXPECT_EQ(b->store[90], 0);
}

TEST(Multiswitch, AdapterPageLatchesRealFunctions) {
  Project p = testing::new_project();
  p.cv.set_bit(5, 1, true);
  for (int cv = 270; cv <= 299; ++cv) p.cv.set(cv, 0);
  p.cv.set(270, 10);  // latches: entry 0
  p.cv.set(285, 69);  // held function: entry 1 stays clear
  p.cv.set(271, 2);   // entry 2 stays clear
  p.cv.set(286, 3);   // entry 3
  auto b = build(p);
  EXPECT_EQ(mask(b->store, 350), 0b1001u);
}

TEST(LightSwitch, RowSixRestoredWithoutItsFunctions) {
  Project p = testing::new_project();
  p.cv.set(740, 5);
  auto b = build(p);
  EXPECT_EQ(word(b->store, 740), 448);
  p.cv.set(960, 46);  // a pad field now steps the light switch
  b = build(p);
  EXPECT_EQ(word(b->store, 740), 5);
}

TEST(SoundSlots, WordsCarryMaskModeSequencesAndGroups) {
  Project p = testing::new_project();
  p.slot(1).fileName = "/sounds/horn.wav";
  p.slot(1).mode = 2;
  p.slot(1).sequenceFlags = 0x0100;
  p.slot(1).outputs = 5;
  p.slot(9).fileName = "/sounds/light.wav";
  p.slot(9).outputs = static_cast<int16_t>(0x8000);  // output 16 alone
  auto b = build(p);
  EXPECT_EQ(word(b->store, 2050), 5);
  EXPECT_EQ(word(b->store, 2378), 0x0182);
  EXPECT_EQ(b->store[2048 + 18], 0x80);
  EXPECT_EQ(b->store[2049 + 18], 0x00);
  EXPECT_EQ(word(b->store, 2376 + 40), 0x0004);  // slot 20, no file
  EXPECT_EQ(word(b->store, 2048 + 40), 0);
  EXPECT_EQ(word(b->store, 2376 + 14), 0x0003);      // slot 7, no file
  EXPECT_EQ(word(b->store, 2376 + 2 * 36), 0x0008);  // slot 36, gear change
}

TEST(SoundSlots, WavPlayerTitlesCountToTheLastFile) {
  Project p = testing::new_project();
  auto b = build(p);
  EXPECT_EQ(b->store[217], 0);
  for (int n : {134, 135, 140}) p.slot(n).fileName = "/t.wav";
  b = build(p);
  EXPECT_EQ(b->store[217], 7);
}

TEST(ChannelUseFlags, ExtraChannelsOnlyWithASerialBus) {
  Project p = testing::new_project();
  p.cv.set(476, 0);
  p.cv.set(216, 8);  // direct volume takes Prop #8
  auto b = build(p);
  EXPECT_EQ(b->store[488], 0);
  EXPECT_EQ(b->store[489], 1);
  EXPECT_EQ(b->store[492], 1);  // Prop #5
  for (int cv = 494; cv <= 503; ++cv) EXPECT_EQ(b->store[cv], 0) << cv;
  p.cv.set_bit(476, 1, true);  // S-BUS
  p.cv.set(1109, 12);          // motor direct control on Prop #10
  b = build(p);
  for (int c = 7; c <= 16; ++c)
    EXPECT_EQ(b->store[487 + c], c == 8 || c == 10 ? 0 : 1) << "Prop #" << c;
}

TEST(ChannelUseFlags, FixedRolesTakeTheirChannels) {
  Project p = testing::new_project();
  p.cv.set(476, 0b1000'0001);  // steering on Prop #2, pad 2
  p.cv.set_bit(5, 1, true);    // adapter on Prop #3
  auto b = build(p);
  EXPECT_EQ(b->store[489], 0);
  EXPECT_EQ(b->store[490], 0);
  EXPECT_EQ(b->store[491], 0);
}

TEST(ServoSequence, PositionsAndSpeedsOfEveryStep) {
  Project p = testing::new_project();
  p.servoSequence[0] = {"2,300 ms", "0.700 ms", "25,5 s", "0,1 s"};
  p.servoSequence[9] = {"1,5 ms", "1 ms", "", "2 s"};
  auto b = build(p);
  EXPECT_EQ(word(b->store, 410), 0x06BD);
  EXPECT_EQ(word(b->store, 430), 525);
  EXPECT_EQ(b->store[450], 255);
  EXPECT_EQ(b->store[460], 1);
  EXPECT_EQ(word(b->store, 428), 1125);
  EXPECT_EQ(word(b->store, 448), 750);
  EXPECT_EQ(b->store[459], 0);
  EXPECT_EQ(b->store[469], 20);
}

TEST(ConfigImage, FullProjectBuilds) {
  Project p = testing::full_project();
  auto b = build(p);
  EXPECT_FALSE(b->failure) << "CV " << b->failure->cv;
}

}  // namespace
}  // namespace sonarik
