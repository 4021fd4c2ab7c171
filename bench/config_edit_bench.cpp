// One edit of the configuration page through the edit path, rules and change list included: a
// click must answer well within a frame, and the command line runs many of them in a row.
#include <benchmark/benchmark.h>

#include "core/app_settings.h"
#include "core/language_table.h"
#include "core/session.h"
#include "core/silent_host.h"
#include "image/config_edit.h"
#include "tests/fixtures/fixtures.h"

namespace sonarik::bench {
namespace {

// A full project with nobody at the window.
struct Page {
  SilentHost host;
  LanguageTable texts;
  AppSettings settings;
  Session session{host, texts, settings, {}};
  Project project = testing::full_project();
};

void BM_ApplyEditWithChannelRules(benchmark::State& state) {
  Page page;
  const ControlId volume{"cmb_prop_volume"};
  int row = 0;
  for (auto _ : state) {
    row = row == 3 ? 4 : 3;  // channels 3 and 4 run the channel-claim rules each time
    benchmark::DoNotOptimize(apply_edit(page.project, page.session, volume, row));
  }
}
BENCHMARK(BM_ApplyEditWithChannelRules)->Unit(benchmark::kMicrosecond);

void BM_FullPageState(benchmark::State& state) {
  Page page;
  for (auto _ : state) benchmark::DoNotOptimize(refresh_all(page.project, page.session));
}
BENCHMARK(BM_FullPageState)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sonarik::bench
