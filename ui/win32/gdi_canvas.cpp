#include "ui/win32/gdi_canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "ui/disc_dilation.h"
#include "ui/win32/dib_section.h"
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

// A DIB section holding the picture (its 0x00RRGGBB pixels are the DIB's).
ScopedBitmap PictureDibSection(HDC dc, const Bitmap& bitmap) {
  DibSection dib = MakeDibSection(dc, {bitmap.width(), bitmap.height()});
  if (!dib.bitmap) return {};
  std::memcpy(dib.pixels, bitmap.pixels(),
              static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height()) *
                  sizeof(uint32_t));
  return std::move(dib.bitmap);
}

// More than the panel's and the overlay's pictures together.
constexpr size_t kPicturesKept = 64;

struct KeptPicture {
  uint64_t id;
  ScopedBitmap dib;
};

// The picture's DIB section, made once for as long as it is drawn (the
// key colour is left out when it is drawn); null when none can be made.
HBITMAP PictureDib(HDC dc, const Bitmap& bitmap) {
  // Most recently drawn first.
  static std::list<KeptPicture> kept;
  const uint64_t id = bitmap.id();
  for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
    if (entry->id == id) {
      kept.splice(kept.begin(), kept, entry);
      return kept.front().dib.get();
    }
  }
  ScopedBitmap dib = PictureDibSection(dc, bitmap);
  if (!dib) return nullptr;
  kept.push_front({id, std::move(dib)});
  if (kept.size() > kPicturesKept) kept.pop_back();
  return kept.front().dib.get();
}

// A COLORREF (0x00BBGGRR) as a 32-bit DIB's pixel (0x00RRGGBB).
uint32_t PixelOf(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, FontCache& fonts, AlphaSurface* alpha)
    : dc_(dc), fonts_(fonts), alpha_(alpha), dc_font_(SelectObject(dc, fonts.Get(Font{}))) {}

GdiCanvas::~GdiCanvas() {
  if (dc_font_ != nullptr && dc_font_ != HGDI_ERROR) SelectObject(dc_, dc_font_);
}

bool GdiCanvas::OutsidePaintedArea(Rect clip) const {
  RECT box{};
  if (GetClipBox(dc_, &box) == NULLREGION) return true;
  const RECT wanted = ToRect(clip);
  RECT common{};
  return IntersectRect(&common, &box, &wanted) == FALSE;
}

HDC GdiCanvas::SourceDc() {
  if (!source_dc_) source_dc_.reset(CreateCompatibleDC(dc_));
  return source_dc_.get();
}

void GdiCanvas::FillRect(Rect r, Color c) {
  const RECT area = ToRect(r);
  const COLORREF previous = SetDCBrushColor(dc_, ToColorRef(c));
  ::FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetDCBrushColor(dc_, previous);
  if (alpha_ != nullptr) alpha_->plane.Fill(r, c == alpha_->key ? 0 : 0xFF);
}

void GdiCanvas::FillBox(Rect r, Color c, int opacity_percent) {
  FillRect(r, c);
  if (alpha_ != nullptr) alpha_->plane.Fill(r, AlphaOfPercent(opacity_percent));
}

void GdiCanvas::MarkDrawn(Rect area) {
  if (alpha_ == nullptr) return;
  // The pixels are read back: GDI may still hold some of the drawing.
  GdiFlush();
  alpha_->plane.OpaqueWhereNot(area, alpha_->pixels, alpha_->stride, PixelOf(ToColorRef(alpha_->key)));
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
  if (OutsidePaintedArea(clip)) return;
  // Font, colours and clipping all go back when the state is restored.
  ScopedDcState state(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.Right(), clip.Bottom());
  DrawText(line, line_box, font, c,
           DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_TOP | AlignmentFormat(align));
  MarkDrawn(Intersection(line_box, clip));
}

void GdiCanvas::DrawWrappedText(const std::string& text, Rect box, const Font& font, Color c,
                                TextAlign align) {
  ScopedDcState state(dc_);
  DrawText(text, box, font, c, DT_WORDBREAK | DT_NOPREFIX | DT_TOP | AlignmentFormat(align));
  MarkDrawn(box);
}

void GdiCanvas::DrawBitmap(const Bitmap& bitmap, Point at, Rect clip, std::optional<Color> key) {
  if (bitmap.empty()) return;
  if (OutsidePaintedArea(Intersection(clip, {at.x, at.y, bitmap.width(), bitmap.height()}))) return;
  // Only the part inside the clip is copied.
  const int left = std::max(at.x, clip.left);
  const int top = std::max(at.y, clip.top);
  const int right = std::min(at.x + bitmap.width(), clip.Right());
  const int bottom = std::min(at.y + bitmap.height(), clip.Bottom());
  if (right <= left || bottom <= top) return;
  HDC const source = SourceDc();
  HBITMAP const dib = PictureDib(dc_, bitmap);
  if (source == nullptr || !dib) return;
  ScopedSelection selected(source, dib);
  const int w = right - left;
  const int h = bottom - top;
  if (key) {
    TransparentBlt(dc_, left, top, w, h, source, left - at.x, top - at.y, w, h,
                   ToColorRef(*key));
  } else {
    BitBlt(dc_, left, top, w, h, source, left - at.x, top - at.y, SRCCOPY);
  }
  MarkDrawn({left, top, w, h});
}

void GdiCanvas::DrawLine(Point from, Point to, Color c) {
  ScopedPen pen(CreatePen(PS_SOLID, 1, ToColorRef(c)));
  if (!pen) return;
  ScopedDcState state(dc_);
  SelectObject(dc_, pen.get());
  MoveToEx(dc_, from.x, from.y, nullptr);
  LineTo(dc_, to.x, to.y);
  const int left = std::min(from.x, to.x);
  const int top = std::min(from.y, to.y);
  MarkDrawn({left, top, std::max(from.x, to.x) - left + 1, std::max(from.y, to.y) - top + 1});
}

namespace {

// A line drawn with its outline, kept as a DIB for as long as it is drawn:
// a cue is painted many times (every repaint, every drag step) but its
// paths are stroked once. Pixels of `clear` are left out when it is drawn.
struct OutlinedLine {
  std::wstring text;
  Font font;
  COLORREF fill;
  COLORREF outline;
  int outline_px;
  COLORREF clear;
  ScopedBitmap dib;
  const uint32_t* pixels;  // the DIB's, top row first
  SIZE size;    // the DIB's
  int advance;  // the line's width, as the font measures it
};

// More lines than a cue, its shadow and the banner hold.
constexpr size_t kLinesKept = 16;

// The glyphs' outlines as a path, stroked by a round pen twice the width
// (half of it lies outside the letters, which cover the rest).
void StrokeOutline(HDC dc, int x, int y, const std::wstring& text, COLORREF outline,
                   int outline_px) {
  BeginPath(dc);
  TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
  EndPath(dc);
  LOGBRUSH brush{BS_SOLID, outline, 0};
  ScopedPen pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                             static_cast<DWORD>(2 * outline_px), &brush, 0, nullptr));
  if (!pen) {
    AbortPath(dc);
    return;
  }
  ScopedDcState state(dc);
  SelectObject(dc, pen.get());
  StrokePath(dc);
}

// The outline (none at 0 px), then the letters over it.
void StrokeAndFill(HDC dc, int x, int y, const std::wstring& text, COLORREF fill,
                   COLORREF outline, int outline_px) {
  if (outline_px > 0) StrokeOutline(dc, x, y, text, outline, outline_px);
  SetTextColor(dc, fill);
  TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
}

// Into a DIB section of `size` cleared to `clear`: the letters, then the
// outline as their pixels grown by a disc (what a round pen reaches,
// without the path stroking that is most of a new line's cost), then the
// letters again over it, smoothed over the outline only.
void GrowOutlineAndFill(HDC dc, uint32_t* pixels, SIZE size, int x, int y, const std::wstring& text,
                        COLORREF fill, COLORREF outline, int outline_px, COLORREF clear) {
  const int length = static_cast<int>(text.size());
  SetTextColor(dc, fill);
  TextOutW(dc, x, y, text.data(), length);
  if (outline_px <= 0) return;
  GdiFlush();
  const size_t count = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy);
  const uint32_t clear_pixel = PixelOf(clear);
  // A letter pixel is one at least half covered (the letters may be
  // smoothed): told by the channel in which the letters and the clear
  // colour differ most.
  const uint32_t fill_pixel = PixelOf(fill);
  int shift = 0;
  int span = 0;
  for (const int channel : {16, 8, 0}) {
    const int d = static_cast<int>((fill_pixel >> channel) & 0xFF) -
                  static_cast<int>((clear_pixel >> channel) & 0xFF);
    if (std::abs(d) > std::abs(span)) {
      span = d;
      shift = channel;
    }
  }
  const int base = static_cast<int>((clear_pixel >> shift) & 0xFF);
  std::vector<uint8_t> mask(count);
  for (size_t i = 0; i < count; ++i) {
    const int moved = (static_cast<int>((pixels[i] >> shift) & 0xFF) - base) * (span < 0 ? -1 : 1);
    mask[i] = 2 * moved >= std::abs(span) && (pixels[i] & 0x00FFFFFFu) != clear_pixel;
  }
  const std::vector<uint8_t> grown = DilateByDisc(mask, size.cx, size.cy, outline_px);
  const uint32_t outline_pixel = PixelOf(outline);
  for (size_t i = 0; i < count; ++i) pixels[i] = grown[i] != 0 ? outline_pixel : clear_pixel;
  TextOutW(dc, x, y, text.data(), length);
}

const OutlinedLine* OutlinedLineOf(HDC dc, const Font& font, HFONT face, const std::wstring& text,
                                   COLORREF fill, COLORREF outline, int outline_px) {
  // Most recently drawn first.
  static std::list<OutlinedLine> kept;
  for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
    if (entry->font == font && entry->fill == fill && entry->outline == outline &&
        entry->outline_px == outline_px && entry->text == text) {
      kept.splice(kept.begin(), kept, entry);
      return &kept.front();
    }
  }
  ScopedMemoryDc memory(CreateCompatibleDC(dc));
  if (!memory) return nullptr;
  SelectObject(memory.get(), face);
  SIZE extent{};
  GetTextExtentPoint32W(memory.get(), text.data(), static_cast<int>(text.size()), &extent);
  const int pad = outline_px + 2;
  const SIZE size{extent.cx + 2 * pad, extent.cy + 2 * pad};
  // A colour neither the letters nor the outline have: the letters are
  // smoothed only over the outline, never over the clear pixels.
  COLORREF clear = RGB(1, 2, 3);
  if (clear == fill || clear == outline) clear = RGB(3, 2, 1);
  if (clear == fill || clear == outline) clear = RGB(2, 3, 1);
  DibSection dib = MakeDibSection(dc, {size.cx, size.cy});
  if (!dib.bitmap) return nullptr;
  {
    ScopedSelection selected(memory.get(), dib.bitmap.get());
    const RECT all{0, 0, size.cx, size.cy};
    const COLORREF previous = SetDCBrushColor(memory.get(), clear);
    ::FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(memory.get(), previous);
    SetBkMode(memory.get(), TRANSPARENT);
    SetTextAlign(memory.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    GrowOutlineAndFill(memory.get(), dib.pixels, size, pad, pad, text, fill,
                       outline, outline_px, clear);
  }
  GdiFlush();
  kept.push_front({text, font, fill, outline, outline_px, clear, std::move(dib.bitmap), dib.pixels,
                   size, static_cast<int>(extent.cx)});
  if (kept.size() > kLinesKept) kept.pop_back();
  return &kept.front();
}

}  // namespace

void GdiCanvas::DrawOutlinedTextLine(const std::string& line, Rect line_box, Rect clip,
                                     const Font& font, Color fill, Color outline, int outline_px,
                                     TextAlign align) {
  if (OutsidePaintedArea(clip)) return;
  ScopedDcState state(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.Right(), clip.Bottom());
  HFONT const face = fonts_.Get(font);
  SelectObject(dc_, face);
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const std::wstring wide = Utf8ToWide(line);
  const auto left_for = [&](int width) {
    if (align == TextAlign::kCenter) return line_box.left + (line_box.width - width) / 2;
    if (align == TextAlign::kRight) return line_box.Right() - width;
    return line_box.left;
  };
  // Over a translucent box the letters come from the kept picture even
  // without an outline: its clear pixels tell the letters from the box.
  if (outline_px > 0 || alpha_ != nullptr) {
    if (const OutlinedLine* kept =
            OutlinedLineOf(dc_, font, face, wide, ToColorRef(fill), ToColorRef(outline),
                           outline_px)) {
      if (HDC const source = SourceDc()) {
        ScopedSelection selected(source, kept->dib.get());
        const int pad = outline_px + 2;
        const Point at{left_for(kept->advance) - pad, line_box.top - pad};
        TransparentBlt(dc_, at.x, at.y, kept->size.cx, kept->size.cy, source, 0, 0,
                       kept->size.cx, kept->size.cy, kept->clear);
        if (alpha_ != nullptr) {
          GdiFlush();
          alpha_->plane.OpaqueWhereDrawn(at, {kept->size.cx, kept->size.cy}, kept->pixels,
                                         kept->size.cx, PixelOf(kept->clear), clip);
        }
        return;
      }
    }
  }
  SIZE extent{};
  GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()), &extent);
  const int x = left_for(extent.cx);
  if (outline_px > 0) {
    StrokeAndFill(dc_, x, line_box.top, wide, ToColorRef(fill), ToColorRef(outline), outline_px);
  } else {
    SetTextColor(dc_, ToColorRef(fill));
    TextOutW(dc_, x, line_box.top, wide.data(), static_cast<int>(wide.size()));
  }
  const int pad = outline_px + 2;
  MarkDrawn(Intersection({x - pad, line_box.top - pad, extent.cx + 2 * pad, extent.cy + 2 * pad}, clip));
}

}  // namespace ui::win32
