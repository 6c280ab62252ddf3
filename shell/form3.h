#pragma once
// The exit box (unit Fin): name, version, credits and where to write, shown
// modally when the program ends. While it is up every other window is hidden.
#include "shell/forms.h"
#include "ui/bevel.h"
#include "ui/flat_button.h"
#include "ui/form.h"
#include "ui/label.h"

namespace telvora {

class TForm3 : public ui::Form {
 public:
  TForm3(ui::Application& app, Forms& forms);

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

  void FormActivate();
  void Label8Click();
  void Label9Click();
  void BitBtn1Click();

 private:
  Forms& forms_;
};

}  // namespace telvora
