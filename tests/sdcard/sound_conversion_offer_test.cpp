/*
 * Tests the offer to convert a sound the module cannot play: the conversion question and the slot
 * it fills, the refusal by the sound-file check on "No", which files count as convertible, the
 * folder and format from the settings, companion parts converted together, and export of converted
 * slots to a card. The fixture starts slot 1 with a playable WAV so that each test can see whether
 * the slot was replaced. Queued host answers stand for the user's replies, and recorded message
 * titles show which dialogs came up.
 */
#include "sdcard/sound_conversion_offer.h"

#include <gtest/gtest.h>

#include "sdcard/sound_export.h"
#include "tests/fixtures/fixtures.h"
#include "tests/sdcard/tone_file.h"
#include "tests/sdcard/wav_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {
namespace {

// A 24-bit 48 kHz stereo WAV; its 48000 Hz rate is what the check refuses when the offer is
// declined.
constexpr ToneFile kPhoneWav{SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2};
// A 16-bit 16 kHz mono FLAC, a format the module does not take but the conversion can.
constexpr ToneFile kFlac{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16000, 1};

class SoundConversionOffer : public ::testing::Test {
 protected:
  TestSession t;
  TempFolder dir;
  Project project = new_project();
  // Initialised from dir, which is declared before it.
  std::string playable = dir.file("playable.wav");

  // Writes four 16-bit mono samples at 44100 Hz, a format the module plays, and puts them in slot
  // 1.
  void SetUp() override {
    dir.write("playable.wav", wav_bytes(1, 44100, 16, samples16({1, 2, 3, 4})));
    project.slot(1).fileName = playable;
  }
  // Titles of all messages in the order shown.
  std::vector<std::string> message_titles() const {
    std::vector<std::string> titles;
    for (const RecordedMessage& m : t.host.messages) titles.push_back(m.title);
    return titles;
  }
};

TEST_F(SoundConversionOffer, YesPutsAConvertedFileBesideTheOriginalIntoTheSlot) {
  ASSERT_TRUE(write_tone(dir.file("idle.wav"), kPhoneWav, 0.2));
  t.host.answers = {Answer::Yes};
  EXPECT_TRUE(choose_sound_file_converting(project, t.session, 1, dir.file("idle.wav")));
  // The converted file goes into the original's folder, its name carrying the target rate and
  // bits.
  EXPECT_EQ(project.slot(1).fileName, dir.file("idle-44100Hz-16bit.wav"));
  EXPECT_EQ(project.slot(1).sampleRate, 44100);
  // 0.2 s at 44100 Hz is 8820 samples.
  EXPECT_EQ(project.slot(1).sampleCount, 8820);  // 0.2 s
  EXPECT_TRUE(project.soundsChanged);
  EXPECT_EQ(t.settings.soundDir, dir.path());
  ASSERT_EQ(message_titles(), std::vector<std::string>{"<1600>"});
  EXPECT_EQ(t.host.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_NE(t.host.messages[0].text.find("WAV 24 bit 48000 Hz stereo"), std::string::npos);
  // The original stays beside the converted copy.
  EXPECT_EQ(dir.listing(), "idle-44100Hz-16bit.wav idle.wav playable.wav");
}

TEST_F(SoundConversionOffer, NoLeavesTheSlotAsItWasAndSaysWhy) {
  ASSERT_TRUE(write_tone(dir.file("idle.wav"), kPhoneWav, 0.2));
  t.host.answers = {Answer::No};
  // Declining returns false; the sound-file check then refuses the original, and slot 1 keeps its
  // playable file.
  EXPECT_FALSE(choose_sound_file_converting(project, t.session, 1, dir.file("idle.wav")));
  EXPECT_EQ(project.slot(1).fileName, playable);
  EXPECT_FALSE(project.soundsChanged);
  // The sound-file check's own refusal: the rate the module cannot play.
  EXPECT_EQ(message_titles(), (std::vector<std::string>{"<1600>", "<297>"}));
  // The refusal text carries the rate of the declined file.
  EXPECT_NE(t.host.messages[1].text.find("<299>48000<300>"), std::string::npos);
  EXPECT_EQ(dir.listing(), "idle.wav playable.wav");
}

TEST_F(SoundConversionOffer, OnlyFilesTheModuleCannotPlayButCanBeConvertedAreOffered) {
  dir.write("garbage.wav", "RIFF????WAVE and nothing else");
  ASSERT_TRUE(write_tone(dir.file("clip.flac"), kFlac, 0.1));
  struct Case {
    std::string path;
    bool offered;
  };
  // A playable WAV, a broken one, a missing file and a folder are not offered; only the FLAC is.
  const Case cases[] = {
      {playable, false},   {dir.file("garbage.wav"), false}, {dir.file("missing.wav"), false},
      {dir.path(), false}, {dir.file("clip.flac"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(offers_conversion(c.path, t.session), c.offered) << c.path;

  // A file that cannot be converted is taken as before and refused by the check.
  EXPECT_TRUE(choose_sound_file_converting(project, t.session, 2, dir.file("garbage.wav")));
  EXPECT_EQ(project.slot(2).fileName, "");
  EXPECT_EQ(message_titles(), std::vector<std::string>{"<297>"});
}

TEST_F(SoundConversionOffer, SettingsNameTheFolderAndTheFormat) {
  ASSERT_TRUE(write_tone(dir.file("horn.flac"), kFlac, 0.1));
  // With a convert folder, rate, bits and mono set, these choose the folder and name the file with
  // "-22050Hz-8bit-mono".
  t.settings.convertFolder = dir.file("converted");
  t.settings.convertRate = 22050;
  t.settings.convertBits = 8;
  t.settings.convertMono = true;
  ASSERT_TRUE(choose_sound_file_converting(project, t.session, 1, dir.file("horn.flac")));
  EXPECT_EQ(project.slot(1).fileName, dir.file("converted/horn-22050Hz-8bit-mono.wav"));
  EXPECT_EQ(project.slot(1).sampleRate, 22050);
  // The status line names the new file.
  EXPECT_EQ(t.host.statuses.back(), "<1608>" + project.slot(1).fileName);
}

TEST_F(SoundConversionOffer, CompanionPartsAreConvertedWithTheChosenOne) {
  ASSERT_TRUE(write_tone(dir.file("motor_start.flac"), kFlac, 0.1));
  ASSERT_TRUE(write_tone(dir.file("motor_schleife.flac"), kFlac, 0.1));
  // Slot 102 gets a playable file, to show that a slot without a companion file is left alone.
  project.slot(102).fileName = playable;
  // Choosing the start part for slot 100 also converts the matching loop part into slot 101, with
  // only one question asked.
  ASSERT_TRUE(choose_sound_file_converting(project, t.session, 100, dir.file("motor_start.flac")));
  EXPECT_EQ(project.slot(100).fileName, dir.file("motor_start-44100Hz-16bit.wav"));
  EXPECT_EQ(project.slot(101).fileName, dir.file("motor_schleife-44100Hz-16bit.wav"));
  EXPECT_EQ(project.slot(102).fileName, playable);
  EXPECT_EQ(message_titles(), std::vector<std::string>{"<1600>"});
}

// One answer per file and the card gets the module's raw sound: 16-bit mono at 44100 Hz.
TEST_F(SoundConversionOffer, ConvertedSlotsReachTheCard) {
  TempFolder card;
  ASSERT_TRUE(write_tone(dir.file("phone.wav"), kPhoneWav, 0.5));
  ASSERT_TRUE(
      write_tone(dir.file("horn.mp3"), {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2}, 0.5));
  // Cleared so that only the two converted slots hold sounds.
  project.slot(1).fileName.clear();
  for (auto [slot, name] : {std::pair{1, "phone.wav"}, std::pair{2, "horn.mp3"}}) {
    // Queued again before each file, since each conversion asks once.
    t.host.answers = {Answer::Yes};
    ASSERT_TRUE(choose_sound_file_converting(project, t.session, slot, dir.file(name))) << name;
  }
  const SoundExportResult result = export_sounds(project, t.session, card.path());
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.converted, (std::vector<int>{1, 2}));
  // 0.5 s as 16-bit mono at 44100 Hz is 22050 samples * 2 bytes.
  EXPECT_EQ(card.read("001.raw").size(), 22050u * 2);
  // The MP3 may gain or lose up to two samples, which is the 4-byte tolerance.
  EXPECT_NEAR(static_cast<double>(card.read("002.raw").size()), 22050 * 2, 2 * 2);
}

TEST_F(SoundConversionOffer, ATypedNameIsOfferedToo) {
  ASSERT_TRUE(write_tone(dir.file("typed.flac"), kFlac, 0.1));
  // No first, then Yes; the slot is reset to the typed FLAC before each try.
  for (Answer answer : {Answer::No, Answer::Yes}) {
    project.slot(3).fileName = dir.file("typed.flac");
    t.host.answers = {answer};
    offer_typed_sound_conversion(project, t.session, 3);
    EXPECT_EQ(project.slot(3).fileName,
              answer == Answer::Yes ? dir.file("typed-44100Hz-16bit.wav") : dir.file("typed.flac"));
  }
}

}  // namespace
}  // namespace sonarik::testing
