// Load and save of a full project: every slot described and named, every setting away from its
// default, every sequence filled. The file stays in the temporary folder (its path is printed)
// so other readers can be timed on the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "core/app_settings.h"
#include "core/codepage.h"
#include "core/file_io.h"
#include "core/language_table.h"
#include "core/paths.h"
#include "core/profile.h"
#include "core/project_io.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik::bench {
namespace {

struct BenchSession {
  SilentHost host;
  LanguageTable texts;
  AppSettings settings;
  Session session{host, texts, settings, {}};
  std::string folder = temp_folder() + "sonarik-bench/";

  BenchSession() {
    std::filesystem::create_directories(folder);
    settings.programFolder = folder;
    // Sounds named but absent would stop the load at the sound check's messages; time the
    // file itself, as the sound check has its own cost.
  }
  std::string project_path() const { return folder + "full.qtx"; }
};

void BM_SaveFullProject(benchmark::State& state) {
  BenchSession b;
  Project p = testing::full_project(b.folder);
  for (auto _ : state) benchmark::DoNotOptimize(save_project(p, b.session, b.project_path()));
}
BENCHMARK(BM_SaveFullProject)->Unit(benchmark::kMicrosecond);

void BM_LoadFullProject(benchmark::State& state) {
  BenchSession b;
  Project p = testing::full_project();
  save_project(p, b.session, b.project_path());
  for (auto _ : state) benchmark::DoNotOptimize(load_project(p, b.session, b.project_path()));
}
BENCHMARK(BM_LoadFullProject)->Unit(benchmark::kMicrosecond);

// The floor under a load: reading the same file and splitting it into its lines, which any
// reader of a line-based file has to do.
void BM_ReadAndSplitFullProject(benchmark::State& state) {
  BenchSession b;
  Project p = testing::full_project();
  save_project(p, b.session, b.project_path());
  for (auto _ : state) {
    std::string bytes;
    read_file_bytes(b.project_path(), bytes);
    std::vector<std::string_view> lines;
    lines.reserve(bytes.size() / 8);
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
      const void* lf = std::memchr(at, '\n', static_cast<size_t>(end - at));
      const char* lineEnd = lf ? static_cast<const char*>(lf) : end;
      lines.emplace_back(at, static_cast<size_t>(lineEnd - at));
      at = lineEnd + 1;
    }
    benchmark::DoNotOptimize(lines.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadAndSplitFullProject)->Unit(benchmark::kMicrosecond);

// The loader's own work on bytes already read, without the disk and the sound-file check: what
// the loader fuzz target runs per input.
void BM_LoadFullProjectFromBytes(benchmark::State& state) {
  BenchSession b;
  Project p = testing::full_project();
  const std::string bytes =
      utf8_to_cp1252(project_file_text(p, b.folder, SaveMode::Interactive, ','));
  for (auto _ : state)
    benchmark::DoNotOptimize(load_project_bytes(p, b.session, b.project_path(), bytes, false));
}
BENCHMARK(BM_LoadFullProjectFromBytes)->Unit(benchmark::kMicrosecond);

void BM_ParseProfileOfFullProject(benchmark::State& state) {
  BenchSession b;
  Project p = testing::full_project();
  const std::string text = project_file_text(p, b.folder, SaveMode::Interactive, ',');
  for (auto _ : state) benchmark::DoNotOptimize(Profile::parse(text));
}
BENCHMARK(BM_ParseProfileOfFullProject)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sonarik::bench
