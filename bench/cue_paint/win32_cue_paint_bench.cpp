// Time to paint a two-line cue with a 4 px outline on the Win32 backend's
// canvas (the outline grown from the letters, then the letters), into a 32-bit DIB the size
// of the overlay on a 1024 px screen, as the overlay's back buffer is. A
// console program (no Google Benchmark for this tool chain): each paint is
// timed by the performance counter and the figures printed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/cue_paint/paint_figures.h"
#include "overlay/cue_layout.h"
#include "ui/alpha_plane.h"
#include "ui/win32/font_cache.h"
#include "ui/win32/gdi_canvas.h"

int main() {
  constexpr int kWidth = 1004;
  constexpr int kHeight = 127;
  constexpr size_t kPaints = 2000;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (dc == nullptr || dib == nullptr) {
    std::fprintf(stderr, "no memory DC or DIB\n");
    return 1;
  }
  HGDIOBJ previous = SelectObject(dc, dib);
  ui::win32::FontCache fonts;
  const telvora::CueStyle style = cue_paint::BenchStyle();
  const ui::Font font = telvora::CueFont(style);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // A new cue each paint (its lines stroked), then the same cue painted
  // again (repaints, drag steps); then a new cue over a box at 50 % as the
  // per-pixel-alpha overlay paints it (its alpha marked, then weighed in).
  ui::AlphaPlane plane;
  ui::win32::AlphaSurface surface{static_cast<uint32_t*>(bits), kWidth, plane, {10, 0, 0}};
  for (const int run : {0, 1, 2}) {
  const bool fresh = run != 1;
  const bool blended = run == 2;
  std::vector<double> ms;
  for (size_t i = 0; i < kPaints; ++i) {
    const std::string first =
        fresh ? std::to_string(i) + " " + cue_paint::kFirstLine : std::string(cue_paint::kFirstLine);
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    if (blended) plane.Reset({kWidth, kHeight});
    ui::win32::GdiCanvas canvas(dc, fonts, blended ? &surface : nullptr);
    canvas.FillRect({0, 0, kWidth, kHeight}, {10, 0, 0});
    if (blended) canvas.FillBox({8, 2, 988, 82}, ui::colors::kBlack, 50);
    canvas.DrawOutlinedTextLine(first, {12, 6, 980, 37}, {0, 0, kWidth, kHeight},
                                font, style.letter_color, style.outline_color, 4,
                                ui::TextAlign::kCenter);
    canvas.DrawOutlinedTextLine(cue_paint::kSecondLine, {12, 43, 980, 37}, {0, 0, kWidth, kHeight},
                                font, style.letter_color, style.outline_color, 4,
                                ui::TextAlign::kCenter);
    GdiFlush();
    if (blended) plane.Premultiply(static_cast<uint32_t*>(bits), kWidth);
    QueryPerformanceCounter(&end);
    ms.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                 static_cast<double>(frequency.QuadPart));
  }
  cue_paint::Print(blended ? "Win32 GDI, a new cue over a box at 50 % (per-pixel alpha)"
                   : fresh ? "Win32 GDI, a new cue each paint"
                           : "Win32 GDI, the cue painted again",
                   cue_paint::FiguresOf(ms), ms.size());
  }
  SelectObject(dc, previous);
  DeleteObject(dib);
  DeleteDC(dc);
  return 0;
}
