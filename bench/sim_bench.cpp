// The sound simulation's costs: how many voices with rate changes the mixer renders in real time
// on one core, and how much faster than real time the example truck's drive renders offline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/project_io.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "sim/mixer.h"
#include "sim/offline_run.h"
#include "sim/simulation_script.h"
#include "sim/sound_simulation.h"

namespace sonarik::bench {
namespace {

constexpr size_t kBlockFrames = Mixer::kOutputRate / 100;  // what the window renders per tick

std::shared_ptr<const SoundData> engine_loop(int rate) {
  auto sound = std::make_shared<SoundData>();
  sound->rate = rate;
  sound->samples.resize(static_cast<size_t>(rate));  // one second, looped
  for (size_t i = 0; i < sound->samples.size(); ++i)
    sound->samples[i] =
        0.1f *
        static_cast<float>(std::sin(2 * std::numbers::pi * 50 * static_cast<double>(i) / rate));
  return sound;
}

// N looping voices, every one changing its rate every 10 ms block as a throttle sweep does.
// cpu_share is the part of one core that playing them in real time takes.
void BM_MixerVoices(benchmark::State& state) {
  Mixer mixer;
  const int voices = static_cast<int>(state.range(0));
  for (int v = 0; v < voices; ++v) {
    mixer.add_voice(engine_loop(v % 2 ? 22050 : 44100));
    mixer.set_volume(v, -1000);
    mixer.play(v, true);
  }
  std::vector<int16_t> block(kBlockFrames);
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (int v = 0; v < voices; ++v) mixer.set_rate(v, 20000 + (step * 37 + v * 101) % 40000);
    mixer.render(block.data(), block.size());
    benchmark::DoNotOptimize(block.data());
  }
  const double blockSeconds = static_cast<double>(kBlockFrames) / Mixer::kOutputRate;
  state.counters["cpu_share"] = benchmark::Counter(
      blockSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["realtime_voices"] =
      benchmark::Counter(voices * blockSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixerVoices)->Arg(1)->Arg(16)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

// sonarik-cli simulate's work on the example truck, without the file write: speedup is seconds
// of sound rendered per second of run time.
void BM_SimulateExampleTruck(benchmark::State& state) {
  SilentHost host;
  LanguageTable texts;
  AppSettings settings;
  Session session{host, texts, settings, {}};
  Project project;
  if (!load_project(project, session, SONARIK_EXAMPLE "/truck.qtx")) {
    state.SkipWithError("the example truck is not built");
    return;
  }
  std::ifstream in(SONARIK_EXAMPLE "/drive.sim");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const SimulationScript script = parse_simulation_script(text);
  SimulationSetup setup;
  if (script.error || prepare_simulation(project, session, setup)) {
    state.SkipWithError("the example's script or sounds cannot be used");
    return;
  }
  double rendered = 0;
  for (auto _ : state) {
    Mixer mixer;
    SoundSimulation simulation(project, session, mixer, setup);
    const auto samples = run_simulation_script(simulation, mixer, script.events);
    rendered += static_cast<double>(samples.size()) / Mixer::kOutputRate;
  }
  state.counters["speedup"] = benchmark::Counter(rendered, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateExampleTruck)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sonarik::bench
