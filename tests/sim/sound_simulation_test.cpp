// Scripted runs of the driving and additional sound logic, judged by the sound events it asked of
// the mixer.
#include "sim/sound_simulation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/sim/sim_fixture.h"

namespace sonarik::testing {
namespace {

using Kind = SoundEvent::Kind;

// True if any start of the slot was asked to loop.
bool started_looping(const SimRun& run, int slot) {
  for (const SoundEvent& e : run.of(Kind::Start, slot))
    if (e.loop) return true;
  return false;
}

TEST(SoundSimulation, StartsWithSlotOneWhenSlotTwoIsMissingThenIdles) {
  SimFixture f;
  f.give(1, 0.3);
  f.give(3, 1);
  // Slot 1 plays first; slot 3 starts no earlier than the 0.3 s at which slot 1 ends, and loops.
  const SimRun run = f.run("0 sound1 on\n1 end\n");
  ASSERT_GE(run.started().size(), 2u);
  EXPECT_EQ(run.started()[0], 1);
  EXPECT_EQ(run.started()[1], 3);
  EXPECT_GE(run.of(Kind::Start, 3)[0].seconds, 0.3);
  EXPECT_TRUE(started_looping(run, 3));
}

TEST(SoundSimulation, SliderIsHeldAtNeutralWhileTheStartSoundPlays) {
  SimFixture f;
  f.give(2, 0.5);
  f.give(3, 1);
  // The throttle moves at 0.1 s while the 0.5 s slot 2 is still playing, so the slider and speed
  // stay at neutral and slot 21 never starts.
  const SimRun during = f.run("0 sound1 on\n0.1 throttle 200\n1.5 end\n");
  EXPECT_EQ(during.state.slider1, 127);
  EXPECT_EQ(during.state.speed1, 127);
  EXPECT_TRUE(during.of(Kind::Start, 21).empty());

  // A fresh fixture, so the second run starts from a new project and a new mixer.
  SimFixture g;
  g.give(2, 0.5);
  g.give(3, 1);
  // This move comes at 0.6 s, after the start sound has ended, so the speed climbs and slot 21
  // loops.
  const SimRun after = g.run("0 sound1 on\n0.6 throttle 200\n1 end\n");
  // One step per tick from neutral: about 40 ticks after the move.
  EXPECT_GT(after.state.speed1, 150);
  EXPECT_LT(after.state.speed1, 200);
  EXPECT_EQ(after.started()[0], 2);
  EXPECT_TRUE(started_looping(after, 21));
}

TEST(SoundSimulation, ReverseVariantAndLoopingReverseSound) {
  for (const bool variant : {true, false}) {
    SCOPED_TRACE(variant ? "slot 51 present" : "slot 51 missing");
    SimFixture f;
    f.give(5, 0.1);
    if (variant) f.give(51, 1);
    // A throttle of 100, below neutral 127, drives in reverse. The driving sound is slot 51 when
    // it has a file and slot 21 otherwise.
    const SimRun run = f.run("0 sound1 on\n0.1 throttle 100\n0.6 throttle 127\n1.2 end\n");
    const int driving = variant ? 51 : 21;
    EXPECT_TRUE(started_looping(run, driving));
    ASSERT_FALSE(run.of(Kind::Start, 5).empty());
    EXPECT_TRUE(run.of(Kind::Start, 5)[0].loop);
    // Back at neutral the reverse sound stops, and only then.
    ASSERT_FALSE(run.of(Kind::Stop, 5).empty());
    EXPECT_GT(run.of(Kind::Stop, 5)[0].seconds, 0.6);
    EXPECT_EQ(run.of(Kind::Start, 5).size(), 1u);
  }
}

TEST(SoundSimulation, AccelerateAndDecelerateVariants) {
  struct Case {
    const char* script;
    int variant;
  };
  // Full throttle from 0.05 s starts slot 22 looping by 0.8 s. Dropping to 135 at 2 s starts slot
  // 20.
  const Case cases[] = {
      {"0 sound1 on\n0.05 throttle 255\n0.8 end\n", 22},
      {"0 sound1 on\n0.05 throttle 255\n2 throttle 135\n3 end\n", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SimFixture f;
    f.give(20, 1);
    f.give(22, 1);
    const SimRun run = f.run(c.script);
    EXPECT_TRUE(started_looping(run, c.variant));
  }
}

TEST(SoundSimulation, EntryWithoutItsSoundIsSkippedInTheDirectionOfTravel) {
  struct Case {
    int slot;  // the table's entry passed on the way up
    bool hasFile;
    int ticks;
    int speed;
  };
  // Pulling away sits at 132; a second stage from 150 puts the gear change 37 there.
  const Case cases[] = {
      {35, false, 5, 133},
      {35, true, 5, 132},  // the pulling-away sound plays and holds the throttle
      {37, false, 22, 151},
      {37, true, 23, 150},  // held while the gear change sound plays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << c.slot << (c.hasFile ? " with" : " without"));
    SimFixture f;
    // The second stage starts at 150, and pulling away sits at 132.
    f.project.cv.set(14, 1);  // two forward stages
    f.project.cv.set(16, 150);
    f.give(24, 1);
    f.give(35, 1);
    // Clearing the file makes the entry one that is skipped. For the slot 37 cases slot 35 is
    // cleared as well, so that pulling away does not hold the speed at 132 first.
    if (!c.hasFile) f.project.slot(c.slot).fileName.clear();
    if (c.slot == 37) f.project.slot(35).fileName.clear();
    if (c.slot == 37 && c.hasFile) f.give(37, 1);
    SoundSimulation& sim = f.open();
    // With no start sound the slider is free at once, so each tick moves the speed straight away.
    sim.toggle_sound1();  // no start sound: the throttle is free at once
    sim.move_slider1(200);
    for (int i = 0; i < c.ticks; ++i) {
      sim.tick();
      // Each tick is followed by 441 rendered samples, as in render, so sounds play on and can end
      // between ticks.
      std::vector<int16_t> block(441);
      f.mixer.render(block.data(), block.size());
    }
    // A skipped entry lets the speed pass by one more step: 133 and 151 without a file, against
    // 132 and 150 with one.
    EXPECT_EQ(sim.state().speed1, c.speed);
  }
}

TEST(SoundSimulation, GearChangePlaysOnceThenMovesTheSliderOn) {
  SimFixture f;
  f.project.cv.set(14, 1);
  f.project.cv.set(16, 140);
  f.give(24, 1);
  f.give(37, 0.2);
  // With the second stage at 140, gear change slot 37 plays once without looping. Slot 24 starts
  // no earlier than 0.2 s after it, once it has ended.
  const SimRun run = f.run("0 sound1 on\n0 throttle 140\n1 end\n");
  ASSERT_EQ(run.of(Kind::Start, 37).size(), 1u);
  EXPECT_FALSE(run.of(Kind::Start, 37)[0].loop);
  ASSERT_TRUE(started_looping(run, 24));
  EXPECT_GE(run.of(Kind::Start, 24)[0].seconds, run.of(Kind::Start, 37)[0].seconds + 0.2);
  // Passing the missing pulling-away sound and the gear change each moved the slider one on.
  EXPECT_EQ(run.state.slider1, 142);
}

TEST(SoundSimulation, SecondThrottleRateAtFullDeflection) {
  SimFixture f;
  f.project.cv.set(96, 1.5);  // neutral 2 = 128
  f.project.cv.set(97, 0);
  f.project.cv.set(98, 150);
  for (int slot : {11, 13}) f.give(slot, 1);
  for (int slot : {10, 12, 14}) f.give(slot, 0.05);
  const SimRun run = f.run("0 sound2 on\n0.1 throttle2 0\n2 end\n");
  // Slot 10 starts first.
  EXPECT_EQ(run.started()[0], 10);
  const auto rates = run.of(Kind::Rate, 13);
  ASSERT_FALSE(rates.empty());
  // At full deflection the last rate asked of slot 13 is 66150, 1.5 times its 44100 Hz recording.
  EXPECT_EQ(rates.back().rate, 66150);
  EXPECT_TRUE(started_looping(run, 13));
  EXPECT_EQ(run.state.speed2, 0);
}

TEST(SoundSimulation, AdditionalSoundModes) {
  struct Case {
    int mode;
    double silentFrom;  // the 0.2 s loop is pressed at 0 and released at 0.45
  };
  // The loop is pressed at 0 and released at 0.45. Modes 0 and 1 fall silent after the single pass
  // ends at 0.2. Mode 2 sounds on until 0.62, and mode 3 stops soon after the release.
  const Case cases[] = {{0, 0.22}, {1, 0.22}, {2, 0.62}, {3, 0.48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
    SimFixture f;
    f.give(109, 0.2);
    f.project.slot(109).mode = static_cast<int16_t>(c.mode);
    const SimRun run = f.run("0 press 6\n0.45 release 6\n1 end\n");
    EXPECT_GT(run.peak(0.05, 0.15), 1000);
    EXPECT_EQ(run.peak(c.silentFrom, 1), 0);
    // For modes 2 and 3 the sound must still be playing just before it falls silent.
    if (c.mode >= 2) {
      EXPECT_GT(run.peak(c.silentFrom - 0.1, c.silentFrom - 0.05), 1000);
    }
  }
}

TEST(SoundSimulation, HeldKeyStartsItsSoundOnce) {
  SimFixture f;
  f.give(106, 0.02);
  // Repeating "down" without an "up" starts nothing new. Only the down after the up at 0.3 starts
  // the sound again, which makes two starts.
  const SimRun run = f.run(
      "0 key F3 down\n0.1 key F3 down\n0.2 key F3 down\n0.3 key F3 up\n"
      "0.4 key F3 down\n0.5 end\n");
  EXPECT_EQ(run.of(Kind::Start, 106).size(), 2u);
}

TEST(SoundSimulation, HornStartLoopAndEnd) {
  SimFixture f;
  f.give(100, 0.1);
  f.give(101, 0.1);
  f.give(102, 0.1);
  // Holding F1 plays slot 100 and then loops slot 101; releasing it stops 101 once and plays 102.
  const SimRun run = f.run("0 key F1 down\n0.5 key F1 up\n1 end\n");
  EXPECT_EQ(run.started(), (std::vector<int>{100, 101, 102}));
  EXPECT_TRUE(run.of(Kind::Start, 101)[0].loop);
  EXPECT_EQ(run.of(Kind::Stop, 101).size(), 1u);
}

TEST(SoundSimulation, TooLargeFileIsRefusedWithAMessage) {
  SimFixture f;
  const std::string big = f.sounds.file("big.wav");
  f.sounds.write("big.wav", "");
  std::filesystem::resize_file(big, kLargestSimulatedFile + 1);  // sparse: nothing is written
  f.project.slot(110).fileName = big;
  // The file is one byte over kLargestSimulatedFile, so it is refused before anything plays. One
  // host message names the path followed by "<259>".
  const SimRun run = f.run("0 press 7\n0.1 end\n");
  EXPECT_TRUE(run.events.empty());
  ASSERT_EQ(f.s.host.messages.size(), 1u);
  EXPECT_EQ(f.s.host.messages[0].text, big + "\n<259>");
}

TEST(SoundSimulation, SwitchingOffStopsTheDrivingSoundAndPlaysTheStopSound) {
  SimFixture f;
  f.give(3, 1);
  f.give(4, 0.3);
  // Switching off at 0.5 stops slot 3 at exactly that time and plays the 0.3 s stop sound in slot
  // 4, which ends near 0.8.
  const SimRun run = f.run("0 sound1 on\n0.5 sound1 off\n1 end\n");
  EXPECT_EQ(run.started(), (std::vector<int>{3, 4}));
  ASSERT_EQ(run.of(Kind::Stop, 3).size(), 1u);
  EXPECT_DOUBLE_EQ(run.of(Kind::Stop, 3)[0].seconds, 0.5);
  EXPECT_EQ(run.peak(0.85, 1), 0);  // the stop sound ended and nothing loops on
}

TEST(SimulationSetup, FailuresNameTheStepAndTheFile) {
  SimFixture f;
  // The file starts with RIFF but holds no sound, so preparation fails at progress state 2. The
  // text begins with the state and error lines and shows the file path before "<544>" and "<545>".
  f.sounds.write("broken.wav", "RIFF but not a sound");
  f.project.slot(7).fileName = f.sounds.file("broken.wav");
  SimulationSetup setup;
  const auto failure = prepare_simulation(f.project, f.s.session, setup);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->progressState, 2);
  const std::string text = simulation_failure_text(*failure, f.s.session);
  EXPECT_EQ(text.rfind("<439>\n\nState: 2\nError: ", 0), 0u) << text;
  EXPECT_NE(text.find("\n\nFile: " + f.sounds.file("broken.wav") + "\n\n<544>\n<545>"),
            std::string::npos)
      << text;

  // This failure has state 1, error 0 and its last field true. Its text gives "<440>" to "<442>"
  // before the state and error, and no File part.
  const SimulationFailure noDevice{1, 0, "no device", "", true};
  EXPECT_EQ(simulation_failure_text(noDevice, f.s.session),
            "<439>\n\n<440>\n\n<441>\n\n<442>\n\nState: 1\nError: 0\nno device");
}

}  // namespace
}  // namespace sonarik::testing
