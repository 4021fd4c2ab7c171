// The SD command beside its floor, in one run: writing a 163-slot project to a card folder next
// to a durable copy of the same sound files (copy, then one flush of the file system, as
// `cp -r` + `sync` does), the unchanged second write, and comparing the card with the project
// (trusting the card's record, and reading every raw file as --raw-sounds does). The window's
// start-up with and without the example project is timed by starting `sonarik --measure-startup`.
// Run by hand: build/bin/sonarik_card_bench [--megabytes=N] [--card=DIR] [benchmark options]; the
// sound set is N MB of WAV data (342 by default, as a full truck set) in the system's temporary
// folder; the card and the copy go to DIR (a mounted card, or a loop-mounted image standing for
// one), else beside the sounds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/project_io.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "sdcard/card_writer.h"
#include "sdcard/drive_info.h"
#include "sdcard/module_compare.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik::bench {
namespace {

namespace fs = std::filesystem;

double gSoundMegabytes = 342;
// Where the card and the copy go: a card is a file system of its own, so a flush of it waits for
// nothing else; a loop-mounted image stands for one on a machine where others write to the disk.
fs::path gCardFolder;

// Flushes the file system that holds `folder`, as `sync` does for all of them.
void sync_file_system(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

// A 163-slot project of 44100 Hz 16-bit mono WAV files (the format the card holds, so the raw
// files are as large as the WAV files), built once for all benchmarks.
struct SoundSet {
  SilentHost host;
  LanguageTable texts = LanguageTable::numbered();
  AppSettings settings;
  Session session{host, texts, settings, {}};
  fs::path folder = fs::temp_directory_path() / "sonarik-card-bench";
  fs::path sounds = folder / "sounds";
  Project project = testing::new_project();

  SoundSet() {
    fs::remove_all(folder);
    fs::create_directories(sounds);
    const auto slotBytes = static_cast<uint32_t>(gSoundMegabytes * 1e6 / kSlotCount) & ~1u;
    std::mt19937 random(7);
    std::string samples(slotBytes, '\0');
    for (char& c : samples) c = static_cast<char>(random() & 0xFF);
    project.filePath = (folder / "truck.qtx").string();
    project.projectFolder = folder.string() + "/";
    for (int n = 1; n <= kSlotCount; ++n) {
      const fs::path wav = sounds / ("sound" + std::to_string(n) + ".wav");
      std::ofstream(wav, std::ios::binary)
          << testing::wav_header(1, 44100, 16, slotBytes) << samples;
      project.slot(n).fileName = wav.string();
      project.slot(n).volume = 100;
    }
    check_sound_files(project, session);
    sync_file_system(folder);
  }
  ~SoundSet() { fs::remove_all(folder); }

  // The folder standing for the card's root (the copy's target too).
  fs::path target(const char* name) const {
    return (gCardFolder.empty() ? folder : gCardFolder) / name;
  }

  CardTarget card(const fs::path& root) const {
    return {root.string(), folder_drive_info(root.string()), "", {}, {}};
  }
};

SoundSet& sound_set() {
  static SoundSet set;
  return set;
}

void fresh_folder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  sync_file_system(folder.parent_path());
}

// `copies` copies of the sound set, then one flush: the card receives the sounds twice, as raw
// files and as backup copies, so twice is the floor of the card write.
void durable_copies(benchmark::State& state, int copies) {
  SoundSet& s = sound_set();
  const fs::path copy = s.target("copy");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(copy);
    fs::create_directories(copy);
    sync_file_system(copy);
    state.ResumeTiming();
    for (int n = 1; n <= copies; ++n)
      fs::copy(s.sounds, copy / std::to_string(n), fs::copy_options::recursive);
    sync_file_system(copy);
  }
  fs::remove_all(copy);
}

void BM_DurableCopyOfTheSounds(benchmark::State& state) {
  durable_copies(state, 1);
}
BENCHMARK(BM_DurableCopyOfTheSounds)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_DurableCopyOfTheSoundsTwice(benchmark::State& state) {
  durable_copies(state, 2);
}
BENCHMARK(BM_DurableCopyOfTheSoundsTwice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_CardWrite(benchmark::State& state) {
  SoundSet& s = sound_set();
  const fs::path card = s.target("card");
  for (auto _ : state) {
    state.PauseTiming();
    fresh_folder(card);
    state.ResumeTiming();
    if (!write_project_to_card(s.project, s.session, s.card(card)))
      state.SkipWithError("the card write failed");
  }
}
BENCHMARK(BM_CardWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_UnchangedCardWrite(benchmark::State& state) {
  SoundSet& s = sound_set();
  const fs::path card = s.target("card");
  fresh_folder(card);
  write_project_to_card(s.project, s.session, s.card(card));
  sync_file_system(card);
  for (auto _ : state)
    if (!write_project_to_card(s.project, s.session, s.card(card)))
      state.SkipWithError("the card write failed");
}
BENCHMARK(BM_UnchangedCardWrite)->Unit(benchmark::kMillisecond)->Repetitions(5);

void compare(benchmark::State& state, bool everyRawFile) {
  SoundSet& s = sound_set();
  const fs::path card = s.target("card");
  if (!fs::exists(card / "sounds.cfg")) write_project_to_card(s.project, s.session, s.card(card));
  for (auto _ : state) {
    const ModuleComparison c = compare_with_card(s.project, s.session, card.string(), everyRawFile);
    if (!c.in_sync()) state.SkipWithError("the card is not in sync");
  }
}

void BM_CompareWithCard(benchmark::State& state) {
  compare(state, false);
}
BENCHMARK(BM_CompareWithCard)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_CompareWithCardEveryRawFile(benchmark::State& state) {
  compare(state, true);
}
BENCHMARK(BM_CompareWithCardEveryRawFile)->Unit(benchmark::kMillisecond)->Repetitions(3);

// What the window reports from its own start to the first usable event loop, read from its
// output; the process start around it is not counted.
void window_start(benchmark::State& state, const std::string& project) {
  const std::string home = (fs::temp_directory_path() / "sonarik-start-bench").string();
  fs::create_directories(home);
  const std::string command = "QT_QPA_PLATFORM=offscreen " SONARIK_BIN "/sonarik --home '" + home +
                              "' --measure-startup " + project;
  for (auto _ : state) {
    FILE* out = ::popen(command.c_str(), "r");
    double ms = -1;
    char line[256];
    while (out && std::fgets(line, sizeof line, out))
      if (const char* at = std::strstr(line, "usable window: ")) ms = std::atof(at + 15);
    if (!out || ::pclose(out) != 0 || ms < 0) {
      state.SkipWithError("the window did not start");
      break;
    }
    state.SetIterationTime(ms / 1e3);
  }
  fs::remove_all(home);
}

void BM_WindowStartWithoutProject(benchmark::State& state) {
  window_start(state, "");
}
BENCHMARK(BM_WindowStartWithoutProject)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_WindowStartWithExample(benchmark::State& state) {
  window_start(state, SONARIK_EXAMPLE "/truck.qtx");
}
BENCHMARK(BM_WindowStartWithExample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sonarik::bench

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--megabytes=", 12) == 0)
      sonarik::bench::gSoundMegabytes = std::atof(argv[i] + 12);
    else if (std::strncmp(argv[i], "--card=", 7) == 0)
      sonarik::bench::gCardFolder = argv[i] + 7;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
