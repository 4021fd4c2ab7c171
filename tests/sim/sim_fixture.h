// A project whose slots play generated tones, and scripted runs of the simulation over it with
// the sound events collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/project.h"
#include "sim/mixer.h"
#include "sim/sound_simulation.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {

// A sine tone WAV file (44100 Hz unless told, 16-bit mono) of the given length.
void write_tone(const std::string& path, double seconds, double hz = 440, int rate = 44100,
                double amplitude = 0.5);

struct SimRun {
  std::vector<SoundEvent> events;
  std::vector<int16_t> samples;
  SimulationState state;

  // Events of one kind and slot.
  std::vector<SoundEvent> of(SoundEvent::Kind kind, int slot) const;
  // Slots started, in order.
  std::vector<int> started() const;
  // Largest sample magnitude between two times.
  int peak(double from, double to) const;
};

class SimFixture {
 public:
  SimFixture();
  // Gives a slot a tone of the given length.
  void give(int slot, double seconds, int rate = 44100);
  // Runs a script; the test fails when the script is refused.
  SimRun run(const std::string& script);
  // A simulation to drive by hand, tick by tick.
  SoundSimulation& open();

  TestSession s;
  TempFolder sounds;
  Project project;
  Mixer mixer;

 private:
  SimulationSetup setup_;
  std::unique_ptr<SoundSimulation> simulation_;
};

}  // namespace sonarik::testing
