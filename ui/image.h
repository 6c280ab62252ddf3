#pragma once
// A picture control. With `transparent` the colour of the picture's
// bottom-left pixel is left out; with `center` the picture is centred.
// Without a picture it draws nothing and only takes the mouse (a hot spot).
#include "ui/bitmap.h"
#include "ui/control.h"

namespace ui {

class Image : public Control {
 public:
  Image(Form& owner, std::string name, Rect bounds) : Control(owner, std::move(name), bounds) {}

  const Bitmap& picture() const { return picture_; }
  void SetPicture(Bitmap picture);

  bool transparent = false;
  bool center = false;

  void Paint(Canvas& canvas) const override;

 private:
  Bitmap picture_;
};

}  // namespace ui
