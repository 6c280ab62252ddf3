#include "shell/form3.h"

#include <telvora_version.h>  // generated from cmake/version.h.in

#include <algorithm>

#include "shell/links.h"
#include "ui/application.h"
#include "ui/backend.h"

namespace telvora {

namespace {

constexpr ui::Size kClientSize{183, 287};

// Point sizes of the pixel heights the box was drawn with.
ui::Font SansSerif(int size_pt) { return {"MS Sans Serif", size_pt, false, false}; }
constexpr int k11Px = 8;
constexpr int k13Px = 10;
constexpr int k16Px = 12;
constexpr int k24Px = 18;

void SetUpLabel(ui::Label& label, const ui::Font& font, std::string text, bool auto_size) {
  label.SetFont(font);
  label.SetAutoSize(auto_size);
  label.SetText(std::move(text));
}

void SetUpCentred(ui::Label& label, const ui::Font& font, std::string text) {
  label.alignment = ui::TextAlign::kCenter;
  SetUpLabel(label, font, std::move(text), false);
}

void SetUpLink(ui::Label& label, std::string text) {
  label.text_color = ui::colors::kBlue;
  ui::Font font = SansSerif(k13Px);
  font.underline = true;
  SetUpCentred(label, font, std::move(text));
  // As tall and wide as the text measures (underline included, its centre
  // kept) where the system's font is larger than the one the box was laid
  // out with, so the link is never cut.
  const ui::Size measured = label.owner().app().backend().MeasureText(label.text(), font);
  const ui::Rect box = label.bounds();
  const int width = std::max(box.width, measured.width);
  label.SetBounds({box.left - (width - box.width) / 2, box.top, width,
                   std::max(box.height, measured.height)});
}

}  // namespace

TForm3::TForm3(ui::Application& app)
    : ui::Form(app, "Form3", kClientSize),
      Bevel2(*this, "Bevel2", {0, 0, kClientSize.width, kClientSize.height},
             ui::Bevel::Style::kRaised),
      Label1(*this, "Label1", {32, 2, 0, 0}),
      Label2(*this, "Label2", {18, 34, 0, 0}),
      Label3(*this, "Label3", {6, 17, 0, 0}),
      Label4(*this, "Label4", {64, 56, 0, 0}),
      Label5(*this, "Label5", {52, 72, 0, 0}),
      Label6(*this, "Label6", {16, 104, 145, 65}),
      Label7(*this, "Label7", {16, 200, 145, 17}),
      Label8(*this, "Label8", {5, 176, 166, 13}),
      // As wide as the lines above it: the address does not fit in less.
      Label9(*this, "Label9", {16, 224, 145, 13}),
      Bevel1(*this, "Bevel1", {2, 2, 179, 89}, ui::Bevel::Style::kLowered),
      BitBtn1(*this, "BitBtn1", {56, 256, 75, 25}, "OK") {
  SetCaption("Form3");
  SetUpLabel(Label1, {"Arial Black", k24Px, true, false}, "Telvora", true);
  SetUpLabel(Label2, {"Arial", k16Px, true, false}, "Subtitles projector", true);
  Label3.transparent = true;
  SetUpLabel(Label3, {"Arial", k16Px, false, false}, std::string(19, '_'), true);
  SetUpLabel(Label4, SansSerif(k11Px), TELVORA_VERSION_LABEL, true);
  SetUpLabel(Label5, SansSerif(k11Px), "(c) 2026 Telvora team", true);
  Label6.word_wrap = true;
  SetUpCentred(Label6, SansSerif(k13Px),
               "Telvora is free and made for personal use. The authors are glad to hear "
               "from you by e-mail:");
  SetUpLink(Label8, "telvora@example.org");
  SetUpCentred(Label7, SansSerif(k13Px), "and visit");
  SetUpLink(Label9, "telvora.example.org");
  BitBtn1.flat = false;
  OnActivate = [this] { FormActivate(); };
  Label8.OnClick = [this] { Label8Click(); };
  Label9.OnClick = [this] { Label9Click(); };
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
  OnDefaultKey = [this] { BitBtn1Click(); };  // OK is the default button
  // At another resolution the whole box is scaled, as it moves between
  // monitors too.
  layout_.emplace(*this);
  OnDpiChanged = [this] { layout_->Apply(); };
  if (dpi() != ui::kDesignDpi) layout_->Apply();
  CenterOnScreen();
  Created();
}

// Nothing else of the program stays on screen while the box is up.
void TForm3::FormActivate() {
  if (OnShown) OnShown();
}

void TForm3::Label8Click() { app().backend().ShellOpen(kMailAddress); }

void TForm3::Label9Click() { app().backend().ShellOpen(kWebAddress); }

void TForm3::BitBtn1Click() { Close(); }

}  // namespace telvora
