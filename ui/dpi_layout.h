#pragma once
// A form laid out at 96 dots per inch, drawn at its monitor's resolution:
// every control at its design place scaled (edge by edge), the fonts of its
// labels and buttons at the monitor's dpi, its pictures resampled, and the
// window at its design size scaled. At 96 dpi it is exactly the design: the
// very places, fonts and pictures it was built with.
#include <optional>
#include <vector>

#include "ui/bitmap.h"
#include "ui/form.h"
#include "ui/geometry.h"

namespace ui {

class DpiLayout {
 public:
  // Takes the form as it stands as the design: call it once every control
  // exists, with its place, font and picture.
  explicit DpiLayout(Form& form);

  // The design at the form's dpi (Form::dpi()).
  void Apply();

 private:
  struct Part {
    Control* control;
    Rect bounds;
    std::optional<Bitmap> picture;  // an image's picture at 96 dpi
  };
  Form& form_;
  Size size_;
  std::vector<Part> parts_;
};

}  // namespace ui
