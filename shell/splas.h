#pragma once
// The splash (unit SplasUnit): the program's picture with a credit line, a
// Close button and a link to the web page. The overlay shows it modally once,
// when it is first activated.
#include <optional>

#include "ui/bevel.h"
#include "ui/bitmap.h"
#include "ui/dpi_layout.h"
#include "ui/flat_button.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"

namespace telvora {

class TSplas : public ui::Form {
 public:
  // The picture comes from the program's resources, which the entry point
  // loads; the window keeps the picture's size whether or not it is given.
  TSplas(ui::Application& app, ui::Bitmap picture);

  ui::Image Image1;
  ui::Bevel Bevel1;
  ui::Label Label1;
  ui::FlatButton SpeedButton1;
  ui::FlatButton SpeedButton2;

  void SpeedButton1Click();
  void SpeedButton2Click();

 private:
  // The splash as built, at 96 dpi.
  std::optional<ui::DpiLayout> layout_;
};

}  // namespace telvora
