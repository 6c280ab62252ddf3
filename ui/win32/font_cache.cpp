#include "ui/win32/font_cache.h"

#include "ui/win32/text_encoding.h"

namespace ui::win32 {

namespace {

// What DEFAULT_QUALITY stands for: the system's font smoothing, off, standard
// or ClearType. Named outright, a font is realised without the display
// driver working the default out again at every selection (under Wine on a
// bare X server that reads the X resource files each time).
BYTE SystemTextQuality() {
  BOOL smoothing = FALSE;
  if (SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0) == FALSE) return DEFAULT_QUALITY;
  if (smoothing == FALSE) return NONANTIALIASED_QUALITY;
  UINT type = 0;
  if (SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0) == FALSE) return DEFAULT_QUALITY;
  return type == FE_FONTSMOOTHINGCLEARTYPE ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
}

}  // namespace

HFONT FontCache::Get(const Font& font) {
  const Key key{font.name, font.size_pt, font.bold, font.underline, font.italic, font.dpi};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    if (!quality_) quality_ = SystemTextQuality();
    // A negative height asks for the character height (the point size), not
    // the cell height.
    ScopedFont made(CreateFontW(-font.HeightPx(), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                                font.italic ? TRUE : FALSE,
                                font.underline ? TRUE : FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, *quality_,
                                DEFAULT_PITCH | FF_DONTCARE, Utf8ToWide(font.name).c_str()));
    it = fonts_.emplace(key, std::move(made)).first;
  }
  if (!it->second) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return it->second.get();
}

}  // namespace ui::win32
