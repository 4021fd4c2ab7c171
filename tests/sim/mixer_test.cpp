// The mixer renders into buffers here: the pitch a rate gives, and no clicks on starts, stops and
// rate changes.
#include "sim/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "sim/sound_data.h"
#include "tests/sim/sim_fixture.h"

namespace sonarik::testing {
namespace {

// A mono sine at the recorded `rate`, whose length truncates seconds * rate; for example, 0.05 s
// at 44100 Hz gives 2205 samples.
std::shared_ptr<const SoundData> tone(double hz, int rate, double seconds, float amplitude = 0.5f) {
  auto sound = std::make_shared<SoundData>();
  sound->rate = rate;
  sound->samples.resize(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < sound->samples.size(); ++i)
    sound->samples[i] =
        amplitude *
        static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return sound;
}

// Renders in blocks of 441 samples, making the last block shorter when the length is not a
// multiple of 441.
std::vector<int16_t> render(Mixer& mixer, double seconds) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * Mixer::kOutputRate));
  for (size_t done = 0; done < out.size(); done += 441)
    mixer.render(out.data() + done, std::min<size_t>(441, out.size() - done));
  return out;
}

// Frequency from the rising zero crossings.
double frequency(const std::vector<int16_t>& s) {
  // Counts the periods between the first and last rising crossings. For example, 11 crossings 440
  // samples apart give 10 periods, so the result is 10 * kOutputRate / 440. Fewer than two
  // crossings, as in silence, reads as 0.
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  if (crossings < 2) return 0;
  return (crossings - 1) * double(Mixer::kOutputRate) / static_cast<double>(last - first);
}

int largest_step(const std::vector<int16_t>& s) {
  int step = 0;
  // The int16_t values are promoted to int before subtracting, so a jump from -32768 to 32767 is
  // measured in full.
  for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

TEST(Mixer, RateChangesThePitch) {
  struct Case {
    double hz;
    int recorded;
    int rate;  // 0: the recorded rate
    double expected;
  };
  // The expected pitch is hz * rate / recorded. For example, 66150 / 44100 gives 1500 and 29400 /
  // 44100 gives 666.7. The tolerance is 0.5% of that value.
  const Case cases[] = {
      {1000, 44100, 0, 1000}, {1000, 44100, 66150, 1500}, {1000, 44100, 29400, 666.7},
      {1000, 22050, 0, 1000}, {1000, 22050, 44100, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.recorded << " Hz recording at " << c.rate);
    Mixer mixer;
    const int v = mixer.add_voice(tone(c.hz, c.recorded, 1));
    if (c.rate) mixer.set_rate(v, c.rate);
    mixer.play(v, true);
    // Half a second of output, so frequency averages over many periods.
    EXPECT_NEAR(frequency(render(mixer, 0.5)), c.expected, c.expected * 0.005);
  }
}

TEST(Mixer, NoClicksWhenVoicesStartStopOrChangeRate) {
  // A 1 kHz sine at half scale moves at most about 2300 per sample; a cut at its peak jumps 16000.
  const int smooth = 3000;
  struct Case {
    const char* what;
    void (*act)(Mixer&, int);
  };
  const Case cases[] = {
      {"start", [](Mixer& m, int v) { m.play(v, true); }},
      {"stop", [](Mixer& m, int v) { m.stop(v); }},
      {"rewind", [](Mixer& m, int v) { m.rewind(v); }},
      {"rate", [](Mixer& m, int v) { m.set_rate(v, 50000); }},
      {"volume", [](Mixer& m, int v) { m.set_volume(v, -3000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    const int v = mixer.add_voice(tone(1000, 44100, 1));
    // In the "start" case the voice stays stopped, so that play is the action under test; in every
    // other case it is already sounding.
    if (std::string(c.what) != "start") mixer.play(v, true);
    std::vector<int16_t> before(110);  // ends a quarter period in: near the sine's peak
    mixer.render(before.data(), before.size());
    c.act(mixer, v);
    std::vector<int16_t> after = render(mixer, 0.02);
    // Putting the last sample before the action at the front lets largest_step see the jump across
    // the action itself.
    after.insert(after.begin(), before.back());
    EXPECT_LT(largest_step(after), smooth);
  }
}

// The tone lasts 0.05 s. It is still playing after 0.04 s, and it has ended after 0.06 s in total.
TEST(Mixer, SinglePassEndsAndStartsAgainFromTheBeginning) {
  Mixer mixer;
  const int v = mixer.add_voice(tone(1000, 44100, 0.05));
  mixer.play(v, false);
  render(mixer, 0.04);
  EXPECT_TRUE(mixer.is_playing(v));
  render(mixer, 0.02);
  EXPECT_FALSE(mixer.is_playing(v));
  mixer.play(v, false);
  const auto again = render(mixer, 0.06);
  int peak = 0;
  // With a half-scale tone the peak is about 16383, so anything above 10000 in the first 1000
  // samples means the sound started over.
  for (size_t i = 0; i < 1000; ++i) peak = std::max(peak, std::abs(int(again[i])));
  EXPECT_GT(peak, 10000);  // playing its start again, not the silence past its end
  // 0.06 s of output is longer than the 0.05 s tone, so the second single pass has ended too.
  EXPECT_FALSE(mixer.is_playing(v));
}

TEST(Mixer, VolumeInHundredthsOfADecibel) {
  for (const int volume : {0, -600, -2000}) {
    Mixer mixer;
    const int v = mixer.add_voice(tone(1000, 44100, 1));
    mixer.set_volume(v, volume);
    mixer.play(v, true);
    const auto out = render(mixer, 0.1);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
    // Hundredths of a decibel become an amplitude factor of 10^(volume/2000). For example, -600
    // gives about 0.501, a peak near 8211 out of 16383.
    EXPECT_NEAR(peak, 16383 * std::pow(10.0, volume / 2000.0), 200) << volume;
  }
}

TEST(SoundData, SlotVolumeScalesAndClampsLikeTheCard) {
  TempFolder folder;
  const std::string path = folder.file("t.wav");
  // This calls the sim_fixture write_tone: 0.1 s of 1000 Hz at 22050 Hz and half scale.
  write_tone(path, 0.1, 1000, 22050, 0.5);
  struct Case {
    int volume;
    float peak;
  };
  // The peak is 0.5 scaled by the volume percent, so 50 gives 0.25, while 300 would give 1.5 and
  // is clamped to 1.0.
  for (const Case c : {Case{100, 0.5f}, Case{50, 0.25f}, Case{300, 1.0f}}) {
    SoundDecodeError error;
    const auto sound = decode_sound(path, c.volume, error);
    ASSERT_TRUE(sound) << error.text;
    EXPECT_EQ(sound->rate, 22050);
    float peak = 0;
    for (float s : sound->samples) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, c.peak, 0.01) << c.volume;
  }
  SoundDecodeError error;
  // A file that does not exist gives no sound and a non-empty error text.
  EXPECT_FALSE(decode_sound(folder.file("missing.wav"), 100, error));
  EXPECT_FALSE(error.text.empty());
}

}  // namespace
}  // namespace sonarik::testing
