/*
 * Records a form's size, control bounds and image pictures once, and has Apply compute the scaled
 * form from that record. Since each run starts from the design, repeated dpi changes do not add up
 * rounding or resampling losses. The parts only point to their controls, which must outlive any
 * call to Apply.
 */
#include "ui/dpi_layout.h"

#include "ui/flat_button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/scaling.h"

namespace ui {

DpiLayout::DpiLayout(Form& form)
    : form_(form), size_{form.bounds().width, form.bounds().height} {
  for (Control* control : form.controls()) {
    Part part{control, control->bounds(), std::nullopt};
    if (const auto* image = dynamic_cast<const Image*>(control)) part.picture = image->picture();
    parts_.push_back(std::move(part));
  }
}

void DpiLayout::Apply() {
  const int dpi = form_.dpi();
  form_.SetSize(ScaleLength(size_.width, dpi), ScaleLength(size_.height, dpi));
  for (const Part& part : parts_) {
    part.control->SetBounds(ScaleRect(part.bounds, dpi));
    // After the place: a label sized to its text keeps its scaled edge.
    if (auto* label = dynamic_cast<Label*>(part.control)) {
      // AtDpi replaces only the dpi and keeps the point size, so repeated calls do not compound.
      label->SetFont(label->font().AtDpi(dpi));
    } else if (auto* button = dynamic_cast<FlatButton*>(part.control)) {
      button->SetFont(button->font().AtDpi(dpi));
    } else if (auto* image = dynamic_cast<Image*>(part.control); image && part.picture) {
      const Bitmap& design = *part.picture;
      if (dpi == kDesignDpi || design.empty()) {
        image->SetPicture(design);
        continue;
      }
      // A see-through picture keeps its key colour out of the mix.
      std::optional<Color> key;
      // The key is the pixel in the first column of the last row.
      if (image->transparent) key = design.At(0, design.height() - 1);
      image->SetPicture(ScaleBitmap(design, ScaleLength(design.width(), dpi),
                                    ScaleLength(design.height(), dpi), key));
    }
  }
}

}  // namespace ui
