#include "shell/splas.h"

#include <algorithm>

#include "shell/links.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/font.h"

namespace telvora {

namespace {

constexpr ui::Size kPictureSize{456, 361};

ui::Font CreditFont() { return {"Arial", 8, true, false}; }  // 11 px high
ui::Font ButtonFont() { return {"Arial", 10, true, false}; }  // 13 px high

void SetUpButton(ui::FlatButton& button) {
  button.SetFont(ButtonFont());
  button.text_color = ui::colors::kMaroon;
}

}  // namespace

TSplas::TSplas(ui::Application& app, ui::Bitmap picture)
    : ui::Form(app, "Splas", kPictureSize),
      Image1(*this, "Image1", {0, 0, kPictureSize.width, kPictureSize.height}),
      Bevel1(*this, "Bevel1", {0, 0, kPictureSize.width, kPictureSize.height},
             ui::Bevel::Style::kRaised),
      Label1(*this, "Label1", {300, 345, 0, 0}),
      SpeedButton1(*this, "SpeedButton1", {8, 336, 65, 22}, "Close"),
      SpeedButton2(*this, "SpeedButton2", {8, 5, 289, 17},
                   "Visit the Telvora web page: example.org") {
  SetCaption("Splas");
  Image1.SetPicture(std::move(picture));
  Label1.SetFont(CreditFont());
  Label1.text_color = ui::colors::kMaroon;
  Label1.transparent = true;
  Label1.SetAutoSize(true);
  Label1.SetText("v1.0 - Telvora team");
  SetUpButton(SpeedButton1);
  SetUpButton(SpeedButton2);
  // Where the system's font is wider or taller than the one it was laid out
  // with, the link grows to its measured caption (its left and top kept), so
  // no letter is cut.
  const ui::Size caption = app.backend().MeasureText(SpeedButton2.caption(), SpeedButton2.font());
  const ui::Rect link = SpeedButton2.bounds();
  SpeedButton2.SetBounds({link.left, link.top, std::max(link.width, caption.width + 2),
                          std::max(link.height, caption.height)});
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  // Its buttons take no focus: Enter closes it as Close does, so it can be
  // answered from the keyboard.
  OnDefaultKey = [this] { SpeedButton1Click(); };
  // At another resolution the whole splash is scaled, as it moves between
  // monitors too.
  layout_.emplace(*this);
  OnDpiChanged = [this] { layout_->Apply(); };
  if (dpi() != ui::kDesignDpi) layout_->Apply();
  CenterOnScreen();
  Created();
}

// Ends the modal splash; the overlay's first activation then goes on.
void TSplas::SpeedButton1Click() { Close(); }

void TSplas::SpeedButton2Click() { app().backend().ShellOpen(kWebAddress); }

}  // namespace telvora
