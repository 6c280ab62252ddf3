// What a move to a monitor of another resolution costs the panel: its skin
// resampled, its mask scaled and the outline traced again, at 125, 150 and
// 200 %.
#include <benchmark/benchmark.h>

#include "panel/window_shape.h"
#include "resources/pictures.h"
#include "ui/scaling.h"

namespace {

// The target size is worked out before the loop, so the time is ScaleBitmap's alone; DoNotOptimize
// keeps the unused result from being optimised away.
void SkinResampled(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  const ui::Bitmap& skin = telvora::Picture(telvora::PictureId::kSkin);
  const int width = ui::ScaleLength(skin.width(), dpi);
  const int height = ui::ScaleLength(skin.height(), dpi);
  for (auto _ : state) benchmark::DoNotOptimize(ui::ScaleBitmap(skin, width, height));
  // Casting the width first makes the product a double, so it cannot overflow int.
  state.counters["pixels"] = static_cast<double>(width) * height;
}

// The mask is parsed once, untimed; each pass then scales it and traces the outline, so the figure
// is the two together. The count outlives the loop to be reported as a counter.
void OutlineAtScale(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  const telvora::MaskRows mask = telvora::MaskRows::FromBmp(telvora::MaskBmpBytes());
  const int width = ui::ScaleLength(mask.width, dpi);
  const int height = ui::ScaleLength(mask.height, dpi);
  size_t rects = 0;
  for (auto _ : state) {
    const telvora::MaskRows scaled = telvora::ScaleMask(mask, width, height);
    rects = telvora::WindowShapeRects(scaled, width, height).size();
    benchmark::DoNotOptimize(rects);
  }
  state.counters["rectangles"] = static_cast<double>(rects);
}

// The arguments are dpi: 120 / 96 = 1.25, so these are 125, 150 and 200 %.
BENCHMARK(SkinResampled)->Arg(120)->Arg(144)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(OutlineAtScale)->Arg(120)->Arg(144)->Arg(192)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
