// Measuring every sound of a full 163-slot set (two seconds of an engine-like tone each, 44100 Hz
// 16-bit mono): the first time, which reads and analyses every file, beside the floor of only
// reading the same bytes; and again from the cache, beside the floor of only asking the file
// system for each file's size and time, which the cache must do to know it still holds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/project.h"
#include "sdcard/sound_levels.h"
#include "sdcard/sound_measure_cache.h"
#include "tests/fixtures/fixtures.h"

namespace {

using namespace sonarik;
namespace fs = std::filesystem;

constexpr int kSecondsPerSound = 2;

struct SoundSet {
  fs::path folder;
  Project project;

  SoundSet() {
    folder = fs::temp_directory_path() / ("sonarik-measure-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 600);
    for (int n = 1; n <= kSlotCount; ++n) {
      const size_t count = kSecondsPerSound * 44100;
      std::string data;
      data.reserve(count * 2);
      for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / 44100;
        const double v = 9000 * std::sin(2 * std::numbers::pi * (40 + n) * t) +
                         3000 * std::sin(2 * std::numbers::pi * 3 * (40 + n) * t) + noise(random);
        testing::put_le(data, static_cast<uint32_t>(static_cast<int16_t>(std::lround(v))), 2);
      }
      const fs::path path = folder / ("slot" + std::to_string(n) + ".wav");
      std::ofstream(path, std::ios::binary)
          << testing::wav_header(1, 44100, 16, static_cast<uint32_t>(data.size())) << data;
      project.slot(n).fileName = path.string();
      project.slot(n).volume = 100;
    }
  }
  ~SoundSet() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

SoundSet& sound_set() {
  static SoundSet set;
  return set;
}

void BM_MeasureAllFirstTime(benchmark::State& state) {
  const SoundSet& set = sound_set();
  for (auto _ : state) {
    SoundMeasureCache cache;
    benchmark::DoNotOptimize(measure_slots(set.project, cache));
  }
}
BENCHMARK(BM_MeasureAllFirstTime)->Unit(benchmark::kMillisecond);

void BM_ReadAllBytesFloor(benchmark::State& state) {
  const SoundSet& set = sound_set();
  for (auto _ : state)
    for (int n = 1; n <= kSlotCount; ++n) {
      std::ifstream in(set.project.slot(n).fileName, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadAllBytesFloor)->Unit(benchmark::kMillisecond);

void BM_MeasureAllCached(benchmark::State& state) {
  const SoundSet& set = sound_set();
  SoundMeasureCache cache;
  measure_slots(set.project, cache);
  for (auto _ : state) benchmark::DoNotOptimize(measure_slots(set.project, cache));
}
BENCHMARK(BM_MeasureAllCached)->Unit(benchmark::kMicrosecond);

void BM_StatAllFloor(benchmark::State& state) {
  const SoundSet& set = sound_set();
  for (auto _ : state)
    for (int n = 1; n <= kSlotCount; ++n) {
      std::error_code error;
      benchmark::DoNotOptimize(fs::file_size(set.project.slot(n).fileName, error));
      benchmark::DoNotOptimize(fs::last_write_time(set.project.slot(n).fileName, error));
    }
}
BENCHMARK(BM_StatAllFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
