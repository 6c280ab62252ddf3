#pragma once
// The component layer's Canvas on a GDI device context (the back buffer of a
// form, or any DC a test hands in).
#include <windows.h>

#include <cstdint>

#include "ui/alpha_plane.h"
#include "ui/backend.h"
#include "ui/win32/font_cache.h"
#include "ui/win32/scoped_handles.h"

namespace ui::win32 {

// The back buffer of a window with per-pixel alpha: the DIB section's
// pixels the DC draws on (from the window's top-left), and the plane in
// which the canvas marks how opaque each drawing left them.
struct AlphaSurface {
  uint32_t* pixels;
  int stride;
  AlphaPlane& plane;
  Color key;  // the form's background: see-through
};

class GdiCanvas : public Canvas {
 public:
  // One of the program's own fonts is current while the canvas draws, so
  // that every RestoreDC after a line falls back to it and not to the DC's
  // stock font: realising that one again costs the display driver a lookup
  // of the default smoothing each time (under Wine, a read of the X resource
  // files). The DC's own font is back at the end.
  GdiCanvas(HDC dc, FontCache& fonts, AlphaSurface* alpha = nullptr);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  void FillRect(Rect r, Color c) override;
  void FillBox(Rect r, Color c, int opacity_percent) override;
  void DrawTextLine(const std::string& line, Rect line_box, Rect clip, const Font& font, Color c,
                    TextAlign align) override;
  void DrawWrappedText(const std::string& text, Rect box, const Font& font, Color c,
                       TextAlign align) override;
  void DrawBitmap(const Bitmap& bitmap, Point at, Rect clip, std::optional<Color> key) override;
  void DrawLine(Point from, Point to, Color c) override;
  void DrawOutlinedTextLine(const std::string& line, Rect line_box, Rect clip, const Font& font,
                            Color fill, Color outline, int outline_px, TextAlign align) override;

 private:
  void DrawText(const std::string& text, Rect box, const Font& font, Color c, UINT format);
  // With an alpha surface: what was drawn in `area` over the background is opaque.
  void MarkDrawn(Rect area);
  // One memory DC for every picture this canvas copies from (made at the
  // first); null if GDI cannot make one.
  HDC SourceDc();
  // Whether nothing inside `clip` reaches the DC now (outside its clip box):
  // a form repaints one control but paints them all.
  bool OutsidePaintedArea(Rect clip) const;

  HDC dc_;
  FontCache& fonts_;
  AlphaSurface* alpha_;
  HGDIOBJ dc_font_;
  ScopedMemoryDc source_dc_;
};

}  // namespace ui::win32
