/*
 * Builds tone files and projects for the simulation tests and runs scripts over them. write_tone
 * makes 16-bit mono sine WAVs. SimFixture sets CVs and gives slots those files. open prepares the
 * setup and builds a SoundSimulation over the fixture's mixer. run parses a script, opens a
 * simulation and keeps each traced SoundEvent, the rendered samples and the final state in a
 * SimRun, whose methods filter them.
 */
#include "tests/sim/sim_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "sim/offline_run.h"
#include "sim/simulation_script.h"

namespace sonarik::testing {

void write_tone(const std::string& path, double seconds, double hz, int rate, double amplitude) {
  // write_wav_file writes 44100 Hz; other rates are made by patching the header's rate fields.
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(
        32767 * amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  // A truthy result from write_wav_file fails the test, and the ASSERT also returns from this
  // function.
  ASSERT_FALSE(write_wav_file(path, samples));
  if (rate == 44100) return;
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  // Offset 24 holds the sample rate and offset 28 the byte rate, which for 16-bit mono is twice
  // the sample rate; for example, 22050 Hz gives 44100.
  const uint32_t fields[2] = {static_cast<uint32_t>(rate), static_cast<uint32_t>(rate * 2)};
  std::fseek(f, 24, SEEK_SET);
  std::fwrite(fields, 4, 2, f);
  std::fclose(f);
}

std::vector<SoundEvent> SimRun::of(SoundEvent::Kind kind, int slot) const {
  std::vector<SoundEvent> found;
  for (const SoundEvent& e : events)
    if (e.kind == kind && e.slot == slot) found.push_back(e);
  return found;
}

std::vector<int> SimRun::started() const {
  std::vector<int> slots;
  for (const SoundEvent& e : events)
    if (e.kind == SoundEvent::Kind::Start) slots.push_back(e.slot);
  return slots;
}

int SimRun::peak(double from, double to) const {
  int peak = 0;
  // The end is clamped to the samples rendered, so a time past the run reads nothing beyond it,
  // and a `from` past the end gives 0.
  const auto end = std::min(samples.size(), static_cast<size_t>(to * Mixer::kOutputRate));
  for (size_t i = static_cast<size_t>(from * Mixer::kOutputRate); i < end; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

SimFixture::SimFixture() : project(new_project()) {
  // Volume 100 leaves decoded samples at the tone's own amplitude.
  for (SoundSlot& slot : project.soundSlots) slot.volume = 100;
  // The default table: one stage each way, neutral 127, standstill 122..132.
  project.cv.set(12, 4);
  project.cv.set(13, 4);
  project.cv.set(204, 10);
  give(21, 1);  // every project with a driving sound has its first stage
}

void SimFixture::give(int slot, double seconds, int rate) {
  // Each slot gets its own file name in the temporary folder, holding a 440 Hz tone at half scale.
  const std::string path = sounds.file("slot" + std::to_string(slot) + ".wav");
  write_tone(path, seconds, 440, rate);
  project.slot(slot).fileName = path;
}

SoundSimulation& SimFixture::open() {
  const auto failure = prepare_simulation(project, s.session, setup_);
  // A failed preparation is reported, but the simulation is still built, so the test goes on and
  // fails on its own checks as well.
  EXPECT_FALSE(failure) << (failure ? simulation_failure_text(*failure, s.session) : "");
  simulation_ = std::make_unique<SoundSimulation>(project, s.session, mixer, setup_);
  return *simulation_;
}

SimRun SimFixture::run(const std::string& script) {
  const SimulationScript parsed = parse_simulation_script(script);
  // gtest builds the streamed message only when the check fails, so error is dereferenced only
  // when it is set.
  EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
  SoundSimulation& simulation = open();
  SimRun result;
  // The trace must be set before the script runs, so that every event the script causes is
  // collected.
  simulation.set_trace([&](const SoundEvent& e) { result.events.push_back(e); });
  result.samples = run_simulation_script(simulation, mixer, parsed.events);
  result.state = simulation.state();
  return result;
}

}  // namespace sonarik::testing
