#pragma once
// The component layer's canvas on a QPainter.
#include <QPainter>

#include <optional>

#include "ui/backend.h"

namespace ui::qt {

class QtCanvas : public Canvas {
 public:
  // Forms with a colour key draw without smoothing: a blended edge pixel is
  // neither the key nor the letter.
  // On an image with an alpha channel, `see_through` (the form's key) is
  // filled fully transparent and boxes keep their opacity.
  QtCanvas(QPainter& painter, bool antialiased, std::optional<Color> see_through = std::nullopt)
      : painter_(painter), antialiased_(antialiased), see_through_(see_through) {}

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
  void DrawText(const std::string& text, Rect box, const Font& font, Color c, int flags);
  // Whether nothing inside `clip` is painted now: a line there would be
  // shaped for no pixel (a form repaints one control but paints them all).
  bool OutsidePaintedArea(Rect clip) const;

  QPainter& painter_;
  bool antialiased_;
  std::optional<Color> see_through_;
};

}  // namespace ui::qt
