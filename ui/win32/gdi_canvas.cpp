#include "ui/win32/gdi_canvas.h"

#include <cstdint>

#include "ui/win32/gdi_convert.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/text_encoding.h"

namespace ui::win32 {

namespace {

UINT AlignmentFormat(TextAlign align) {
  switch (align) {
    case TextAlign::kCenter:
      return DT_CENTER;
    case TextAlign::kRight:
      return DT_RIGHT;
    case TextAlign::kLeft:
      break;
  }
  return DT_LEFT;
}

// A top-down 32-bit DIB section holding the picture; its 0x00RRGGBB pixels
// are exactly the DIB's blue, green, red, unused bytes.
ScopedBitmap MakeDibSection(HDC dc, const Bitmap& bitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = bitmap.width();
  info.bmiHeader.biHeight = -bitmap.height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ScopedBitmap dib(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib || bits == nullptr) return {};
  auto* pixel = static_cast<uint32_t*>(bits);
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const Color c = bitmap.At(x, y);
      *pixel++ = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
  }
  return dib;
}

}  // namespace

void GdiCanvas::FillRect(Rect r, Color c) {
  const RECT area = ToRect(r);
  const COLORREF previous = SetDCBrushColor(dc_, ToColorRef(c));
  ::FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetDCBrushColor(dc_, previous);
}

void GdiCanvas::DrawText(const std::string& text, Rect box, const Font& font, Color c,
                         UINT format) {
  RECT area = ToRect(box);
  SelectObject(dc_, fonts_.Get(font));
  SetTextColor(dc_, ToColorRef(c));
  SetBkMode(dc_, TRANSPARENT);
  const std::wstring wide = Utf8ToWide(text);
  ::DrawTextW(dc_, wide.data(), static_cast<int>(wide.size()), &area, format);
}

void GdiCanvas::DrawTextLine(const std::string& line, Rect line_box, Rect clip, const Font& font,
                             Color c, TextAlign align) {
  // Font, colours and clipping all go back when the state is restored.
  ScopedDcState state(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.Right(), clip.Bottom());
  DrawText(line, line_box, font, c,
           DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_TOP | AlignmentFormat(align));
}

void GdiCanvas::DrawWrappedText(const std::string& text, Rect box, const Font& font, Color c,
                                TextAlign align) {
  ScopedDcState state(dc_);
  DrawText(text, box, font, c, DT_WORDBREAK | DT_NOPREFIX | DT_TOP | AlignmentFormat(align));
}

void GdiCanvas::DrawBitmap(const Bitmap& bitmap, Point at, Rect clip, std::optional<Color> key) {
  if (bitmap.empty()) return;
  ScopedMemoryDc source(CreateCompatibleDC(dc_));
  ScopedBitmap dib = MakeDibSection(dc_, bitmap);
  if (!source || !dib) return;
  ScopedSelection selected(source.get(), dib.get());
  ScopedDcState state(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.Right(), clip.Bottom());
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (key) {
    TransparentBlt(dc_, at.x, at.y, w, h, source.get(), 0, 0, w, h, ToColorRef(*key));
  } else {
    BitBlt(dc_, at.x, at.y, w, h, source.get(), 0, 0, SRCCOPY);
  }
}

void GdiCanvas::DrawLine(Point from, Point to, Color c) {
  ScopedPen pen(CreatePen(PS_SOLID, 1, ToColorRef(c)));
  if (!pen) return;
  ScopedDcState state(dc_);
  SelectObject(dc_, pen.get());
  MoveToEx(dc_, from.x, from.y, nullptr);
  LineTo(dc_, to.x, to.y);
}

}  // namespace ui::win32
