// How long one redraw of the configuration diagrams takes at 1280x800: dragging repaints the
// picture on every pointer move, so a redraw must stay well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "core/cv_settings.h"
#include "core/language_table.h"
#include "image/config_page_rules.h"
#include "ui/driving_sound_diagram.h"
#include "ui/threshold_diagram.h"
#include "ui/throttle_curve_editor.h"

namespace sonarik {
namespace {

const QSize kSize(1280, 800);

CvSettings five_stages() {
  CvSettings cv;
  cv.set(44, 127);
  cv.set(14, 4);
  cv.set(15, 4);
  distribute_forward_stages(cv, 5);
  distribute_reverse_stages(cv, 5);
  for (int s = 24; s < 44; ++s) cv.set(s, 80 + 10 * (s % 10));
  for (int p = 750; p < 790; ++p) cv.set(p, 10 * (p % 10 + 1));
  for (int t = 0; t < 4; ++t) cv.set(130 + t, 20 + 20 * t);
  return cv;
}

template <typename Draw>
void redraw(benchmark::State& state, Draw draw) {
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    draw(painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_DrawFg(benchmark::State& state) {
  const CvSettings cv = five_stages();
  const LanguageTable texts;
  redraw(state, [&](QPainter& p) { draw_fg(p, kSize, cv, texts, {100, 24}); });
}
BENCHMARK(BM_DrawFg)->Unit(benchmark::kMicrosecond);

void BM_DrawGas(benchmark::State& state) {
  const CvSettings cv = five_stages();
  const LanguageTable texts;
  redraw(state, [&](QPainter& p) { draw_gas(p, kSize, cv, texts, 0); });
}
BENCHMARK(BM_DrawGas)->Unit(benchmark::kMicrosecond);

void BM_DrawProp(benchmark::State& state) {
  const CvSettings cv = five_stages();
  redraw(state, [&](QPainter& p) { draw_prop(p, kSize, cv, 2, 1, true); });
}
BENCHMARK(BM_DrawProp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sonarik

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
