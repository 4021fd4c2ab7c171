#include "sdcard/sound_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "sdcard/sound_list.h"
#include "tests/sdcard/sound_export_fixture.h"

namespace sonarik::testing {
namespace {

TEST_F(SoundExportTest, CardWithoutListGetsEverySlotAndA163LineList) {
  use(1, "a.wav", wav_bytes(1, 44100, 16, tone16(10, 1)));
  use(163, "b.wav", wav_bytes(2, 22050, 8, std::string(8, '\x80')));
  check();
  card.write("005.raw", "stale");
  const SoundExportResult result = export_sounds(project, s.session, card.path());
  EXPECT_TRUE(result.completed);
  EXPECT_FALSE(s.session.ops.transferFailed);
  EXPECT_EQ(result.converted, (std::vector<int>{1, 163}));
  EXPECT_EQ(card.listing(), "001.raw 163.raw sounds.cfg");
  const std::string list = card.read("sounds.cfg");
  EXPECT_EQ(list, sound_list_text(project));
  EXPECT_EQ(sound_list_lines(list).size(), 163u);
  EXPECT_EQ(s.session.ops.progressState, 62);
}

TEST_F(SoundExportTest, SecondExportConvertsNothingAndVolumeChangeOnlyThatSlot) {
  use(1, "a.wav", wav_bytes(1, 44100, 16, tone16(10, 1)));
  use(2, "b.wav", wav_bytes(1, 44100, 16, tone16(20, 1)));
  check();
  EXPECT_EQ(export_sounds(project, s.session, card.path()).converted, (std::vector<int>{1, 2}));
  EXPECT_TRUE(export_sounds(project, s.session, card.path()).converted.empty());
  project.slot(2).volume = 50;
  EXPECT_EQ(export_sounds(project, s.session, card.path()).converted, (std::vector<int>{2}));
  const std::string raw = card.read("002.raw");
  EXPECT_EQ(raw_samples({raw.begin(), raw.end()}), std::vector<int>(20, 500));
  EXPECT_TRUE(export_sounds(project, s.session, card.path()).converted.empty());
}

TEST_F(SoundExportTest, RawSizesFollowTheFormat) {
  struct Case {
    int channels, rate, bits;
    size_t dataBytes, rawBytes;
  };
  const Case cases[] = {
      {1, 22050, 8, 1000, 4 * 1000},         // N samples give 4 x N bytes
      {2, 44100, 16, 4 * 750, 2 * 750},      // F frames give 2 x F bytes
      {1, 44100, 8, 5'120'000, 10'240'000},  // exactly one piece
      {1, 44100, 8, 5'120'001, 10'240'002},  // one byte into a second piece
      {2, 22050, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataBytes);
    Project fresh;
    project = fresh;
    use(1, "a.wav", wav_bytes(c.channels, c.rate, c.bits, std::string(c.dataBytes, '\x40')));
    check();
    s.host.statuses.clear();
    ASSERT_EQ(export_sounds(project, s.session, card.path()).converted, (std::vector<int>{1}));
    EXPECT_EQ(std::filesystem::file_size(card.file("001.raw")), c.rawBytes);
    EXPECT_EQ(project.slot(1).sampleCount * 2u, c.rawBytes);
    const size_t pieces = (c.dataBytes + 5'119'999) / 5'120'000;
    EXPECT_EQ(std::count_if(s.host.statuses.begin(), s.host.statuses.end(),
                            [](const std::string& t) { return t.find("<285>") == 0; }),
              static_cast<ptrdiff_t>(pieces));
    std::filesystem::remove(card.file("sounds.cfg"));
  }
}

TEST_F(SoundExportTest, ClippingAboveTwentyPercentWarnsOnce) {
  struct Case {
    int loudPercent;
    int volume;
    bool warned;
  };
  const Case cases[] = {{25, 200, true}, {15, 200, false}, {100, 100, false}, {100, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loudPercent << "% at " << c.volume);
    std::vector<int> samples(100, 100);
    for (int i = 0; i < c.loudPercent; ++i) samples[static_cast<size_t>(i)] = 32767;
    project = Project{};
    use(1, "loud.wav", wav_bytes(1, 44100, 16, samples16(samples)), c.volume);
    check();
    std::filesystem::remove(card.file("sounds.cfg"));
    s.host.messages.clear();
    EXPECT_TRUE(export_sounds(project, s.session, card.path()).completed);
    ASSERT_EQ(s.host.messages.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(s.host.messages[0].title, "<335>");
      EXPECT_NE(s.host.messages[0].text.find("loud.wav<338>" + std::to_string(c.loudPercent)),
                std::string::npos);
    }
  }
}

// A file changed after the sound-file check into something the module cannot play is skipped
// with a message naming it; the card keeps its raw file and list line, so a later export retries.
TEST_F(SoundExportTest, FileSpoiledAfterTheCheckIsSkippedAndRetriedLater) {
  const std::string good = wav_bytes(1, 44100, 16, tone16(10, 1));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"wrong header", "RIFX" + good.substr(4)},
      {"not riff", "garbage that is no wave file at all......................"},
      {"zero length", ""},
      {"48 kHz", wav_bytes(1, 48000, 16, tone16(10, 1))},
      {"24-bit", wav_bytes(1, 44100, 24, std::string(30, '\1'))},
      {"size beyond file", wav_bytes(1, 44100, 16, tone16(10, 1), 4000)},
      {"truncated data", good.substr(0, good.size() - 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder cardFolder;
    project = Project{};
    use(1, "spoiled.wav", good);
    use(2, "other.wav", good);
    check();
    ASSERT_TRUE(export_sounds(project, s.session, cardFolder.path()).completed);
    const std::string oldRaw = cardFolder.read("001.raw");
    const std::string oldList = cardFolder.read("sounds.cfg");
    project.slot(1).volume = 90;
    project.slot(2).volume = 90;
    sounds.write("spoiled.wav", c.bytes);
    s.host.messages.clear();
    const SoundExportResult result = export_sounds(project, s.session, cardFolder.path());
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.skipped, (std::vector<int>{1}));
    EXPECT_EQ(result.converted, (std::vector<int>{2}));
    ASSERT_EQ(s.host.messages.size(), 1u);
    EXPECT_NE(s.host.messages[0].text.find("spoiled.wav"), std::string::npos);
    EXPECT_EQ(cardFolder.read("001.raw"), oldRaw);
    EXPECT_EQ(sound_list_lines(cardFolder.read("sounds.cfg"))[0], sound_list_lines(oldList)[0]);
    EXPECT_EQ(cardFolder.listing(), "001.raw 002.raw sounds.cfg");
    sounds.write("spoiled.wav", good);
    EXPECT_EQ(export_sounds(project, s.session, cardFolder.path()).converted,
              (std::vector<int>{1}));
  }
}

// A write that fails in the middle (here: a folder is in the way of a raw file) stops the export
// with the old list and no partial file; the next export converts the changed slots again.
TEST_F(SoundExportTest, FailedWriteKeepsTheOldListAndLeavesNoPartialFile) {
  use(1, "a.wav", wav_bytes(1, 44100, 16, tone16(10, 1)));
  use(2, "b.wav", wav_bytes(1, 44100, 16, tone16(10, 1)));
  check();
  ASSERT_TRUE(export_sounds(project, s.session, card.path()).completed);
  const std::string oldList = card.read("sounds.cfg");
  project.slot(1).volume = 70;
  project.slot(2).volume = 70;
  std::filesystem::remove(card.file("002.raw"));
  std::filesystem::create_directories(card.file("002.raw/blocker"));
  const SoundExportResult failed = export_sounds(project, s.session, card.path());
  EXPECT_FALSE(failed.completed);
  EXPECT_TRUE(s.session.ops.transferFailed);
  EXPECT_EQ(card.read("sounds.cfg"), oldList);
  EXPECT_EQ(card.listing(), "001.raw 002.raw sounds.cfg");
  ASSERT_FALSE(s.host.messages.empty());
  EXPECT_EQ(s.host.messages.back().text.rfind("State: 61\nError: ", 0), 0u);
  std::filesystem::remove_all(card.file("002.raw"));
  EXPECT_EQ(export_sounds(project, s.session, card.path()).converted, (std::vector<int>{1, 2}));
  EXPECT_FALSE(s.session.ops.transferFailed);
}

TEST_F(SoundExportTest, ReadOnlyCardReportsPermissionAndChangesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  use(1, "a.wav", wav_bytes(1, 44100, 16, tone16(10, 1)));
  check();
  namespace fs = std::filesystem;
  fs::permissions(card.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const SoundExportResult result = export_sounds(project, s.session, card.path());
  fs::permissions(card.path(), fs::perms::owner_all);
  EXPECT_FALSE(result.completed);
  EXPECT_TRUE(s.session.ops.transferFailed);
  EXPECT_EQ(card.listing(), "");
  ASSERT_EQ(s.host.messages.size(), 1u);
  EXPECT_NE(s.host.messages[0].text.find("Error: 70"), std::string::npos);
}

}  // namespace
}  // namespace sonarik::testing
