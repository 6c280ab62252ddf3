#pragma once
// The exit box (unit Fin): name, version, credits and where to write, shown
// modally when the program ends. While it is up the program hides its other
// windows.
#include <functional>
#include <optional>

#include "ui/bevel.h"
#include "ui/dpi_layout.h"
#include "ui/flat_button.h"
#include "ui/form.h"
#include "ui/label.h"

namespace telvora {

class TForm3 : public ui::Form {
 public:
  explicit TForm3(ui::Application& app);

  // Back to front. Label3's underscores are transparent so they rule a line
  // over the bottom of the title.
  ui::Bevel Bevel2;
  ui::Label Label1;
  ui::Label Label2;
  ui::Label Label3;
  ui::Label Label4;
  ui::Label Label5;
  ui::Label Label6;
  ui::Label Label7;
  ui::Label Label8;
  ui::Label Label9;
  ui::Bevel Bevel1;
  // The OK button, also pressed by Enter (the default button).
  ui::FlatButton BitBtn1;

  // The box has come up: the program hides everything else.
  std::function<void()> OnShown;

  void FormActivate();
  void Label8Click();
  void Label9Click();
  void BitBtn1Click();

 private:
  // The box as built, at 96 dpi.
  std::optional<ui::DpiLayout> layout_;
};

}  // namespace telvora
