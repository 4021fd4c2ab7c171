// Building the three module images of a full project, as every export does before it writes.
#include <benchmark/benchmark.h>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "image/config_image.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik::bench {
namespace {

void BM_BuildModuleImages(benchmark::State& state) {
  SilentHost host;
  LanguageTable texts;
  AppSettings settings;
  Session session{host, texts, settings, {}};
  Project project = testing::full_project();
  CvStore config{};
  OutputSequenceImage outputs{};
  FunctionSequenceImage functions{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_config_image(project, session, config));
    // The sequence images are the project's arrays; an export copies them out.
    outputs = project.outputSequences;
    functions = project.functionSequences;
    benchmark::DoNotOptimize(outputs.data());
    benchmark::DoNotOptimize(functions.data());
  }
}
BENCHMARK(BM_BuildModuleImages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sonarik::bench
