// Measuring the sounds as the module plays them, and the findings and mends built on it, on small
// generated tones: a loop that closes and one cut mid-cycle, a tone that clips when raised, quiet
// and loud copies of one sound.
#include "sdcard/sound_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/defaults.h"
#include "sdcard/loop_crossfade.h"
#include "sdcard/project_check.h"
#include "sdcard/sound_levels.h"
#include "sdcard/sound_measure_cache.h"
#include "sdcard/sound_mends.h"
#include "sdcard/wav_to_raw.h"
#include "tests/sdcard/wav_builder.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

using testing::samples16;
using testing::TempFolder;
using testing::wav_bytes;

// `count` samples of a sine of `hz` at `dbfs` peak, 44100 Hz.
std::vector<int> sine(double hz, double dbfs, size_t count) {
  const double amplitude = 32767 * std::pow(10, dbfs / 20);
  std::vector<int> s(count);
  for (size_t i = 0; i < count; ++i)
    s[i] =
        static_cast<int>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / 44100)));
  return s;
}

// 441 Hz repeats every 100 samples: one second closes its loop, 37 samples more cut it.
constexpr double kLoopHz = 441;
constexpr size_t kClosed = 44100;
constexpr size_t kCut = 44137;

struct SoundFixture {
  TempFolder folder;
  testing::TestSession ts;
  Project project;

  SoundFixture() {
    apply_startup_values(project);
    apply_new_project_values(project);
  }
  std::string write(const std::string& name, const std::vector<int>& samples) {
    folder.write(name, wav_bytes(1, 44100, 16, samples16(samples)));
    return folder.file(name);
  }
  void use(int slot, const std::string& name, const std::vector<int>& samples, int volume = 100) {
    project.slot(slot).fileName = write(name, samples);
    project.slot(slot).volume = static_cast<int16_t>(volume);
  }
  std::vector<Finding> findings_of(int slot) {
    std::vector<Finding> found;
    for (Finding& f : check_project(project, ts.session))
      if (f.slot == slot) found.push_back(std::move(f));
    return found;
  }
  bool has_finding(int slot, int text) {
    const std::string start = "<" + std::to_string(text) + ">";
    for (const Finding& f : findings_of(slot))
      if (f.message.rfind(start, 0) == 0) return true;
    return false;
  }
};

constexpr int kSeamText = 1820;
constexpr int kLoudnessText = 1822;
constexpr int kClipText = 1506;

TEST(SoundMeasure, LoudnessMatchesTheReferenceTones) {
  // The loudness meters' reference: a 1 kHz sine of -23 dBFS peak reads -23.0 LUFS (and -33 dBFS
  // reads -33.0), within 0.1 LU.
  for (const double dbfs : {-23.0, -33.0}) {
    std::vector<int16_t> tone;
    for (int s : sine(1000, dbfs, 20 * 44100)) tone.push_back(static_cast<int16_t>(s));
    const SoundMeasurement m = measure_samples(tone);
    ASSERT_TRUE(m.loudness) << dbfs;
    EXPECT_NEAR(*m.loudness, dbfs, 0.1) << dbfs;
  }
  // Silence and a sound shorter than one gating block have none.
  EXPECT_FALSE(measure_samples(std::vector<int16_t>(44100, 0)).loudness);
  EXPECT_FALSE(measure_samples(std::vector<int16_t>(8000, 1000)).loudness);
}

TEST(SoundMeasure, GainBetweenCopiesIsTheirLoudnessDifference) {
  SoundFixture f;
  const auto quiet = measure_sound(f.write("quiet.wav", sine(300, -20, 3 * 44100)));
  const auto loud = measure_sound(f.write("loud.wav", sine(300, -8, 3 * 44100)));
  ASSERT_TRUE(quiet && loud && quiet->loudness && loud->loudness);
  EXPECT_NEAR(*loud->loudness - *quiet->loudness, 12.0, 0.1);
  EXPECT_NEAR(loud->peak_dbfs(), -8.0, 0.01);
  // A volume moves the loudness as the same gain would.
  EXPECT_NEAR(*quiet->loudness_at(398), *loud->loudness, 0.1);
}

TEST(SoundMeasure, ClippingAtAVolumeIsWhatTheCardWriterClamps) {
  SoundFixture f;
  // 22050 Hz stereo as well: the measurement hears the module's conversion, doubled samples too.
  std::string stereo;
  for (int s : sine(500, -3, 11025)) stereo += samples16({s, s / 2});
  f.folder.write("stereo.wav", wav_bytes(2, 22050, 16, stereo));
  for (const std::string& path :
       {f.write("tone.wav", sine(500, -2, 44100)), f.folder.file("stereo.wav")}) {
    const auto m = measure_sound(path);
    ASSERT_TRUE(m) << path;
    for (const int volume : {100, 110, 126, 150, 300}) {
      const WavToRaw written = measure_wav_conversion(path, volume, path, f.ts.session);
      EXPECT_EQ(m->clipped_at(volume), written.clipped) << path << " at " << volume;
      EXPECT_EQ(m->samples, written.outputSamples) << path;
    }
    EXPECT_EQ(m->clipped_at(m->clip_free_volume()), 0);
    EXPECT_GT(m->clipped_at(m->clip_free_volume() + 1), 0);
  }
}

TEST(SoundMeasure, CheckFindsTheClickingSeamAndTheCrossfadeMendsIt) {
  SoundFixture f;
  f.use(3, "idle-closed.wav", sine(kLoopHz, -6, kClosed));
  EXPECT_FALSE(f.has_finding(3, kSeamText));
  f.use(3, "idle-cut.wav", sine(kLoopHz, -6, kCut));
  EXPECT_TRUE(f.has_finding(3, kSeamText));
  // Slot 4 (the engine stop) plays once: its seam is never heard.
  f.use(4, "stop-cut.wav", sine(kLoopHz, -6, kCut));
  EXPECT_FALSE(f.has_finding(4, kSeamText));
  // An additional sound loops only in play modes 2 and 3.
  f.use(110, "extra-cut.wav", sine(kLoopHz, -6, kCut));
  EXPECT_FALSE(f.has_finding(110, kSeamText));
  f.project.slot(110).mode = 2;
  EXPECT_TRUE(f.has_finding(110, kSeamText));

  const std::string original = f.folder.read("idle-cut.wav");
  const LoopMend mend = mend_loop_seam(f.project, f.ts.session, 3);
  ASSERT_TRUE(mend.ok) << mend.message;
  EXPECT_EQ(mend.path, f.folder.file("idle-cut-loop.wav"));
  EXPECT_EQ(f.project.slot(3).fileName, mend.path);
  EXPECT_TRUE(f.project.changed && f.project.soundsChanged);
  EXPECT_EQ(f.folder.read("idle-cut.wav"), original);
  EXPECT_FALSE(f.has_finding(3, kSeamText));
  const auto mended = measure_sound(mend.path);
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->samples, static_cast<int64_t>(kCut - kCrossfadeSamples));
  // A second mend of the same original takes the next free name.
  f.project.slot(3).fileName = f.folder.file("idle-cut.wav");
  EXPECT_EQ(mend_loop_seam(f.project, f.ts.session, 3).path, f.folder.file("idle-cut-loop-2.wav"));
}

TEST(SoundMeasure, CheckFindsClippingAtTheSlotVolume) {
  SoundFixture f;
  f.use(106, "horn.wav", sine(500, -3, 44100), 100);
  EXPECT_FALSE(f.has_finding(106, kClipText));
  f.project.slot(106).volume = 150;
  EXPECT_TRUE(f.has_finding(106, kClipText));
}

TEST(SoundMeasure, LoudnessApartFromItsGroupIsFoundAndTheSuggestedVolumeMendsIt) {
  SoundFixture f;
  f.use(21, "stage1.wav", sine(kLoopHz, -6, kClosed));
  f.use(24, "stage2.wav", sine(kLoopHz, -6, kClosed));
  f.use(27, "stage3.wav", sine(kLoopHz, -14, kClosed));
  // A sound of another group is not compared with the engine.
  f.use(106, "horn.wav", sine(500, -30, kClosed));
  EXPECT_TRUE(f.has_finding(27, kLoudnessText));
  EXPECT_FALSE(f.has_finding(21, kLoudnessText));
  EXPECT_FALSE(f.has_finding(106, kLoudnessText));

  SlotMeasurements sounds = measure_slots(f.project, sound_measure_cache());
  EXPECT_EQ(suggested_volume(f.project, sounds, 27), 251);
  EXPECT_FALSE(suggested_volume(f.project, sounds, 21));
  f.project.changed = false;
  ASSERT_TRUE(apply_suggested_volume(f.project, f.ts.session, sounds, 27));
  EXPECT_EQ(f.project.slot(27).volume, 251);
  EXPECT_TRUE(f.project.changed && f.project.soundsChanged);
  EXPECT_FALSE(f.has_finding(27, kLoudnessText));
  EXPECT_FALSE(f.has_finding(27, kClipText));

  // A louder volume is never suggested into clipping: one peak near full scale stops the raise
  // where the sound would start to clamp.
  std::vector<int> spiked = sine(kLoopHz, -14, kClosed);
  spiked[1000] = 30000;
  f.use(27, "stage3.wav", spiked);
  sounds = measure_slots(f.project, sound_measure_cache());
  const int clipFree = sounds[27]->clip_free_volume();
  EXPECT_EQ(clipFree, 109);
  EXPECT_EQ(suggested_volume(f.project, sounds, 27), clipFree);
}

TEST(SoundMeasure, CacheHoldsWhileTheFileStaysTheSame) {
  SoundFixture f;
  SoundMeasureCache cache;
  const std::string path = f.write("a.wav", sine(kLoopHz, -6, 4410));
  EXPECT_FALSE(cache.cached(path));
  const auto first = cache.measure(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.measure(path), first);
  EXPECT_EQ(cache.cached(path), first);
  f.write("a.wav", sine(kLoopHz, -6, 8820));
  EXPECT_FALSE(cache.cached(path));
  EXPECT_EQ(cache.measure(path)->samples, 8820);
  // A file the module cannot play is known as such, and is not measured again.
  f.folder.write("b.wav", "not a sound");
  EXPECT_FALSE(cache.measure(f.folder.file("b.wav")));
  EXPECT_TRUE(cache.knows(f.folder.file("b.wav")));
}

TEST(SoundMeasure, EnvelopeAndSeamEndsFollowTheSound) {
  std::vector<int16_t> ramp(5000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  const SoundMeasurement m = measure_samples(ramp);
  ASSERT_EQ(m.envelope.size(), 2 * kEnvelopeBuckets);
  EXPECT_EQ(m.envelope.front(), 0);
  EXPECT_EQ(m.envelope.back(), 4999);
  EXPECT_EQ(m.head.front(), 0);
  EXPECT_EQ(m.tail.back(), 4999);
  EXPECT_EQ(m.seam.jump, -4999);
  // A short sound keeps one bucket per sample.
  EXPECT_EQ(measure_samples({1, -2, 3}).envelope, (std::vector<int16_t>{1, 1, -2, -2, 3, 3}));
}

}  // namespace
}  // namespace sonarik
