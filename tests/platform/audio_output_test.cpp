// The sound output against a real sound server: a private PulseAudio daemon with a null sink,
// whose monitor is recorded. Every test also watches the event loop with a 5 ms timer: opening
// the device, playing and stopping must never hold it for long.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <iostream>

#include "platform/mixer_audio_output.h"
#include "platform/sound_preview.h"
#include "tests/platform/pulse_null_sink.h"
#include "tests/sim/sim_fixture.h"

namespace sonarik {
namespace {

using testing::EventLoopWatch;
using testing::PulseNullSink;
using testing::run_for;
using testing::tone_track;

// Lets the event loop run until `done` or the limit.
template <typename Done>
bool run_until(Done done, int limitMilliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMilliseconds) run_for(5);
  return done();
}

// The bound the tests hold the event loop to: far below a device set-up that blocks (it would hold
// the loop through the whole 1 s limit of the hung-server test, or for minutes), and loose enough
// for a sanitizer build on a busy machine. The holds measured are printed; they are a few ms.
constexpr qint64 kLongestHold = 400;

TEST(AudioOutput, SimulationIsHeardAndItsPitchRisesWithTheThrottle) {
  PulseNullSink server;
  if (!server.running()) GTEST_SKIP() << server.why();
  testing::SimFixture f;
  // The second driving sound: a short start, then its idle and moving loops, all 440 Hz; at full
  // deflection the moving loop plays at 150 % of its rate.
  f.give(10, 0.1);
  f.give(11, 4);
  f.give(12, 0.1);
  f.give(13, 6);
  f.project.cv.set(98, 150);
  server.start_recording();
  EventLoopWatch watch;
  MixerAudioOutput output(f.mixer);
  const auto failure = output.start();
  ASSERT_FALSE(failure) << failure->errorText;
  const qint64 openHold = watch.longest();
  SoundSimulation& simulation = f.open();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { simulation.tick(); });
  tick.start(10);
  simulation.toggle_sound2();
  run_for(1200);
  simulation.move_slider2(255);
  run_for(3500);
  output.stop();
  const std::vector<int16_t> heard = server.stop_recording();
  std::cout << "audio device buffer " << output.stream().buffer_milliseconds()
            << " ms; longest event-loop hold opening the device " << openHold
            << " ms, while playing " << watch.longest() << " ms\n";
  EXPECT_LT(watch.longest(), kLongestHold);

  const std::vector<double> track = tone_track(heard);
  ASSERT_GE(track.size(), 10u) << "the sink heard " << heard.size() << " samples, mostly silence";
  const double idle = track.front();
  const double fullThrottle = *std::max_element(track.end() - 5, track.end());
  EXPECT_NEAR(idle, 440, 25);
  EXPECT_GT(fullThrottle, idle * 1.3);
}

TEST(AudioOutput, PreviewIsHeardWithoutHoldingTheEventLoop) {
  PulseNullSink server;
  if (!server.running()) GTEST_SKIP() << server.why();
  testing::TempFolder folder;
  testing::write_tone(folder.file("horn.wav"), 1.0, 880);
  server.start_recording();
  EventLoopWatch watch;
  SoundPreview preview;
  preview.play(folder.file("horn.wav"));
  EXPECT_TRUE(run_until([&] { return !preview.busy(); }, 5000));
  run_for(400);  // what the device still holds reaches the monitor
  preview.play(folder.file("horn.wav"));
  run_for(100);
  preview.stop();
  const std::vector<int16_t> heard = server.stop_recording();
  std::cout << "longest event-loop hold during a preview " << watch.longest() << " ms\n";
  EXPECT_LT(watch.longest(), kLongestHold);
  const std::vector<double> track = tone_track(heard);
  ASSERT_GE(track.size(), 5u) << heard.size() << " samples, peak "
                              << testing::peak_level(heard, 0, heard.size());
  EXPECT_NEAR(track[track.size() / 2], 880, 40);
}

TEST(AudioOutput, AHungSoundServerNeverHoldsTheEventLoop) {
  PulseNullSink server;
  if (!server.running()) GTEST_SKIP() << server.why();
  server.freeze(true);
  EventLoopWatch watch;
  Mixer mixer;
  MixerAudioOutput output(mixer);
  const auto failure = output.start(std::chrono::milliseconds(1000));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->errorText, "The audio device did not answer.");
  SoundPreview preview;
  preview.play("/nonexistent/horn.wav");
  run_for(200);
  preview.stop();
  std::cout << "longest event-loop hold with a hung sound server " << watch.longest() << " ms\n";
  EXPECT_LT(watch.longest(), kLongestHold);
  // The server answers again: the set-up that waited for it finishes, and a new stream behind it
  // on the audio thread plays. Only then may the server go (a client still connecting to a server
  // that vanishes waits for good inside the sound library).
  server.freeze(false);
  MixerAudioOutput again(mixer);
  EXPECT_FALSE(again.start(std::chrono::milliseconds(10000)));
  again.stop();
}

TEST(AudioOutput, WithoutASoundServerOpeningFailsClearlyAndQuickly) {
  testing::use_absent_sound_server();
  EventLoopWatch watch;
  Mixer mixer;
  MixerAudioOutput output(mixer);
  const auto failure = output.start();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->progressState, kOpenAudioStep);
  // Told as a missing sound component, the box that names what to install.
  EXPECT_TRUE(failure->noSoundComponent) << failure->errorText;
  EXPECT_FALSE(failure->errorText.empty());
  SoundPreview preview;
  preview.play("/nonexistent/horn.wav");
  EXPECT_TRUE(run_until([&] { return !preview.busy(); }, 5000));

  // The mixer keeps time without a device: a sound of 0.1 s ends, so the simulation's waits end.
  auto sound = std::make_shared<SoundData>();
  sound->rate = Mixer::kOutputRate;
  sound->samples.assign(Mixer::kOutputRate / 10, 0.5f);
  const int voice = mixer.add_voice(sound);
  mixer.play(voice, false);
  MixerAudioOutput clocked(mixer);
  clocked.begin();
  EXPECT_TRUE(run_until([&] { return !mixer.is_playing(voice); }, 2000));
  EXPECT_LT(watch.longest(), kLongestHold);
}

}  // namespace
}  // namespace sonarik
