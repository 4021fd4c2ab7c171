// Comparing with a card reads a raw file only where the card's sound list or the file's size says
// it may differ, and gives the verdict that reading every raw file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "image/module_images.h"
#include "sdcard/module_compare.h"
#include "sdcard/sound_export.h"
#include "sdcard/sound_list.h"
#include "tests/sdcard/sound_export_fixture.h"

namespace sonarik {
namespace {

struct CardCompareTest : testing::SoundExportTest {
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(card.path()))
      std::filesystem::remove_all(entry.path());
    project = testing::new_project();
    use(1, "a.wav", testing::wav_bytes(1, 44100, 16, tone16(300, 1)));
    use(2, "b.wav", testing::wav_bytes(2, 44100, 16, tone16(200, 2, -500)));
    use(3, "c.wav", testing::wav_bytes(1, 22050, 16, tone16(100, 1, 7)));
    check();
    ASSERT_TRUE(write_module_images(project, s.session, card.path()));
    ASSERT_TRUE(export_sounds(project, s.session, card.path()).completed);
  }

  // The sound verdicts as "slot:state" words, and how many raw files were read.
  std::string sounds(SoundComparison mode, int& rawReads) {
    const ModuleFileReader files = card_folder_reader(card.path());
    const ModuleFileReader counting = [&](const std::string& name) {
      if (name.ends_with(".raw")) ++rawReads;
      return files(name);
    };
    const ModuleComparison c =
        compare_with_module(project, s.session, counting, mode, card_folder_sizer(card.path()));
    EXPECT_FALSE(c.failed);
    std::string verdict;
    for (const ModuleDifference& d : c.differences)
      verdict += (verdict.empty() ? "" : " ") + std::to_string(d.number) + ":" + d.state;
    return verdict;
  }
};

struct CardChange {
  const char* what;
  std::function<void(testing::TempFolder& card, Project& project)> change;
  const char* verdict;
  int rawReads;  // by the comparison that trusts the card's record
};

TEST_F(CardCompareTest, ReadsOnlyTheRawFilesTheRecordCannotVouchFor) {
  namespace fs = std::filesystem;
  const CardChange changes[] = {
      {"nothing", [](auto&, auto&) {}, "", 0},
      {"a raw file cut short", [](auto& card, auto&) { card.write("002.raw", "xx"); }, "2:differs",
       1},
      {"a raw file gone", [](auto& card, auto&) { fs::remove(card.file("003.raw")); }, "3:missing",
       1},
      {"a raw file for an empty slot", [](auto& card, auto&) { card.write("009.raw", "xx"); },
       "9:extra", 0},
      {"a list line of another time, same samples",
       [](auto& card, auto&) { card.write(kSoundListName, "1" + card.read(kSoundListName)); }, "",
       1},
      {"no list", [](auto& card, auto&) { fs::remove(card.file(kSoundListName)); }, "", 3},
      {"a volume changed in the project", [](auto&, auto& project) { project.slot(1).volume = 50; },
       "1:differs", 1},
  };
  for (const CardChange& c : changes) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.change(card, project);
    int recordedReads = 0, allReads = 0;
    EXPECT_EQ(sounds(SoundComparison::RecordedRawFiles, recordedReads), c.verdict);
    EXPECT_EQ(recordedReads, c.rawReads);
    EXPECT_EQ(sounds(SoundComparison::RawFiles, allReads), c.verdict);
    EXPECT_EQ(allReads, 163);
  }
}

// What the record cannot see, samples changed behind the card writer's back, only the full
// comparison (--raw-sounds) finds.
TEST_F(CardCompareTest, SamplesChangedInPlaceNeedTheFullComparison) {
  std::string raw = card.read("001.raw");
  raw[0] ^= 1;
  card.write("001.raw", raw);
  int reads = 0;
  EXPECT_EQ(sounds(SoundComparison::RecordedRawFiles, reads), "");
  EXPECT_EQ(sounds(SoundComparison::RawFiles, reads), "1:differs");
}

}  // namespace
}  // namespace sonarik
