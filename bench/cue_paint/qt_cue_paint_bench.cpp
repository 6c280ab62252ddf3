// Time to paint a two-line cue with a 4 px outline on the Qt backend's
// canvas: the strip's background, then each line's stroked outline and its
// letters, into an image the size of the overlay on a 1024 px screen,
// unsmoothed as the colour-keyed overlay draws. Google Benchmark runs it;
// each paint is timed so the 95th percentile can be printed.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/cue_paint/paint_figures.h"
#include "overlay/cue_layout.h"
#include "ui/qt/qt_canvas.h"

namespace {

// `fresh`: every paint a cue not drawn before (the cue's first paint, its
// lines stroked); else the same cue painted again (repaints, drag steps).
// `blended`: over a box at 50 % on an image with an alpha channel, smoothed,
// as the overlay paints with a compositor.
void PaintTwoLineCue(benchmark::State& state, bool fresh, bool blended) {
  QImage strip(1004, 127, blended ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  const std::optional<ui::Color> see_through =
      blended ? std::optional<ui::Color>(ui::Color{10, 0, 0}) : std::nullopt;
  const telvora::CueStyle style = cue_paint::BenchStyle();
  const ui::Font font = telvora::CueFont(style);
  std::vector<double> ms;
  std::string first = cue_paint::kFirstLine;
  for (auto _ : state) {
    if (fresh) first = std::to_string(ms.size()) + " " + cue_paint::kFirstLine;
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&strip);
    ui::qt::QtCanvas canvas(painter, blended, see_through);
    canvas.FillRect({0, 0, 1004, 127}, {10, 0, 0});
    if (blended) canvas.FillBox({8, 2, 988, 82}, ui::colors::kBlack, 50);
    canvas.DrawOutlinedTextLine(first, {12, 6, 980, 37}, {0, 0, 1004, 127}, font,
                                style.letter_color, style.outline_color, 4, ui::TextAlign::kCenter);
    canvas.DrawOutlinedTextLine(cue_paint::kSecondLine, {12, 43, 980, 37}, {0, 0, 1004, 127}, font,
                                style.letter_color, style.outline_color, 4, ui::TextAlign::kCenter);
    painter.end();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  const cue_paint::Figures figures = cue_paint::FiguresOf(ms);
  state.counters["p95_ms"] = figures.p95_ms;
  state.counters["median_ms"] = figures.median_ms;
  cue_paint::Print(blended ? "Qt, a new cue over a box at 50 % (alpha channel, smoothed)"
                   : fresh ? "Qt, a new cue each paint"
                           : "Qt, the cue painted again",
                   figures, ms.size());
}
BENCHMARK_CAPTURE(PaintTwoLineCue, new_cue, true, false)
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintTwoLineCue, same_cue, false, false)
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintTwoLineCue, new_cue_on_translucent_box, true, true)
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a display is asked for: the paint is into an image.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
