#include "overlay/form2.h"

#include "playback/idle_banner.h"

namespace telvora {

namespace {

constexpr ui::Color kKeyColor{10, 0, 0};  // background and transparency key
constexpr ui::Rect kLabelSize{0, 0, 805, 122};

ui::Font OverlayFont() { return {"Arial", 24, true, false}; }  // 32 px high

void SetUpCueLabel(ui::Label& label, ui::Color color) {
  label.SetFont(OverlayFont());
  label.text_color = color;
  label.transparent = true;
  label.alignment = ui::TextAlign::kCenter;
  label.SetText(kIdleBanner);
}

}  // namespace

TForm2::TForm2(ui::Application& app, Forms& forms)
    : ui::Form(app, "Form2", {792, 127}),
      Label3(*this, "Label3", {4, 4, kLabelSize.width, kLabelSize.height}),
      Label1(*this, "Label1", {0, 0, kLabelSize.width, kLabelSize.height}),
      Label2(*this, "Label2", {2, 2, kLabelSize.width, kLabelSize.height}),
      Bevel1(*this, "Bevel1", {0, 0, 791, 126}, ui::Bevel::Style::kRaised),
      Bevel2(*this, "Bevel2", {0, 0, 792, 127}, ui::Bevel::Style::kLowered),
      forms_(forms) {
  SetCaption("Telvora");
  SetColor(kKeyColor);
  SetColorKey(kKeyColor);
  SetUpCueLabel(Label3, ui::colors::kBlack);
  SetUpCueLabel(Label1, ui::colors::kBlack);
  SetUpCueLabel(Label2, ui::colors::kYellow);
  Bevel1.Hide();
  Bevel2.Hide();
  CenterOnScreen();
  Created();
}

}  // namespace telvora
