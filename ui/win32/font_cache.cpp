#include "ui/win32/font_cache.h"

#include "ui/win32/text_encoding.h"

namespace ui::win32 {

HFONT FontCache::Get(const Font& font) {
  const Key key{font.name, font.size_pt, font.bold, font.underline, font.italic, font.dpi};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    // A negative height asks for the character height (the point size), not
    // the cell height.
    ScopedFont made(CreateFontW(-font.HeightPx(), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                                font.italic ? TRUE : FALSE,
                                font.underline ? TRUE : FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, Utf8ToWide(font.name).c_str()));
    it = fonts_.emplace(key, std::move(made)).first;
  }
  if (!it->second) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return it->second.get();
}

}  // namespace ui::win32
