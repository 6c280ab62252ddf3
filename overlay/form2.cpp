#include "overlay/form2.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "base/convert.h"
#include "hotkeys/hook_library/panel_contact.h"
#include "overlay/drop_placement.h"
#include "ui/application.h"
#include "ui/backend.h"

namespace telvora {

namespace {

constexpr ui::Color kKeyColor{10, 0, 0};  // background and transparency key
constexpr ui::Rect kLabelSize{0, 0, 805, 122};
// The strip starts this far below the centre of the screen and spans the
// screen but for this margin.
constexpr int kDropBelowCentre = 180;
constexpr int kScreenMargin = kOverlayMonitorMargin;

ui::Font OverlayFont() { return {"Arial", 24, true, false}; }  // 32 px high

void SetUpCueLabel(ui::Label& label, ui::Color color) {
  label.SetFont(OverlayFont());
  label.text_color = color;
  label.transparent = true;
  label.alignment = ui::TextAlign::kCenter;
}

}  // namespace

TForm2::TForm2(ui::Application& app)
    : ui::Form(app, hotkeys::kOverlayFormName, {792, 127}),
      Label3(*this, "Label3", {4, 4, kLabelSize.width, kLabelSize.height}),
      Label1(*this, "Label1", {0, 0, kLabelSize.width, kLabelSize.height}),
      Label2(*this, "Label2", {2, 2, kLabelSize.width, kLabelSize.height}),
      Bevel1(*this, "Bevel1", {0, 0, 791, 126}, ui::Bevel::Style::kRaised),
      Bevel2(*this, "Bevel2", {0, 0, 792, 127}, ui::Bevel::Style::kLowered) {
  SetCaption("Telvora");
  SetColor(kKeyColor);
  SetColorKey(kKeyColor);
  SetUpCueLabel(Label3, ui::colors::kBlack);
  SetUpCueLabel(Label1, ui::colors::kBlack);
  SetUpCueLabel(Label2, ui::colors::kYellow);
  Bevel1.Hide();
  Bevel2.Hide();
  // The frames lie over the letters; the mouse must still reach Label2 so
  // that a drag that started there also ends there.
  Bevel1.SetEnabled(false);
  Bevel2.SetEnabled(false);
  OnCreate = [this] { FormCreate(); };
  OnActivate = [this] { FormActivate(); };
  OnClose = [this] { FormClose(); };
  Label2.OnMouseDown = [this](ui::MouseButton b, ui::Point p) { Label2MouseDown(b, p); };
  Label2.OnMouseMove = [this](ui::Point p) { Label2MouseMove(p); };
  Label2.OnMouseUp = [this](ui::MouseButton b, ui::Point p) { Label2MouseUp(b, p); };
  Label2.OnDblClick = [this] { Label2DblClick(); };
  CenterOnScreen();
  Created();
}

void TForm2::FormCreate() { FirstActivation = true; }

void TForm2::FormActivate() {
  if (!FirstActivation) return;
  // Cleared first: the overlay is activated again when the modal splash
  // closes, and that activation must not start the set-up over.
  FirstActivation = false;
  if (OnFirstActivation) OnFirstActivation();
  SetTopmost(true);
  const ui::Rect placed = bounds();
  const int screen_width = app().backend().ScreenSize().width;
  const int width = screen_width - kScreenMargin;
  const int left = static_cast<int>(base::RoundHalfEven(screen_width / 2.0L - width / 2.0L));
  SetBounds({left, placed.top + kDropBelowCentre, width, placed.height});
  SpanWidth(width);
  if (OnPlaced) OnPlaced();
}

void TForm2::SpanWidth(int width) {
  SetSize(width, bounds().height);
  Bevel1.SetWidth(width - 1);
  Bevel2.SetWidth(width);
  Label1.SetWidth(width);
  Label2.SetWidth(width);
  Label3.SetWidth(width);
}

// Closing the overlay ends the program.
void TForm2::FormClose() {
  if (OnCloseRequested) OnCloseRequested();
}

void TForm2::Label2MouseDown(ui::MouseButton, ui::Point at) {
  LabelDragging = true;
  DragStartX = at.x;
  DragStartY = at.y;
  grabbed_bounds_ = bounds();
  ShowDragFrames(true);
}

void TForm2::Label2MouseMove(ui::Point at) {
  if (!LabelDragging) return;
  // Keeps the point grabbed under the mouse: `at` is relative to Label2.
  const ui::Rect label = Label2.bounds();
  const ui::Rect window = bounds();
  SetPosition(window.left + at.x - label.left - DragStartX + 2,
              window.top + at.y - label.top - DragStartY + 2);
}

void TForm2::Label2MouseUp(ui::MouseButton, ui::Point) {
  const bool was_dragging = LabelDragging;
  LabelDragging = false;
  ShowDragFrames(false);
  DragStartX = 0;
  DragStartY = 0;
  if (!was_dragging) return;
  // Let go on another monitor: the strip spans that one instead.
  if (const std::optional<ui::Rect> spanned =
          OverlayBoundsAfterDrop(app().backend().Monitors(), grabbed_bounds_, bounds())) {
    SetBounds(*spanned);
    SpanWidth(spanned->width);
  }
}

void TForm2::Label2DblClick() {
  if (OnLettersDoubleClicked) OnLettersDoubleClicked();
}

void TForm2::ShowDragFrames(bool visible) {
  Bevel1.SetVisible(visible);
  Bevel2.SetVisible(visible);
}

void TForm2::SetCueText(const std::string& text) {
  Label1.SetText(text);
  Label2.SetText(text);
  Label3.SetText(text);
}

void TForm2::ShowCueLabels(bool visible) {
  Label1.SetVisible(visible);
  Label2.SetVisible(visible);
  Label3.SetVisible(visible);
}

void TForm2::RepaintCueLabels() {
  // One paint for the three: they overlap almost entirely.
  ui::Rect area = Label1.bounds();
  for (const ui::Label* label : {&Label2, &Label3}) {
    const ui::Rect r = label->bounds();
    const int right = std::max(area.Right(), r.Right());
    const int bottom = std::max(area.Bottom(), r.Bottom());
    area.left = std::min(area.left, r.left);
    area.top = std::min(area.top, r.top);
    area.width = right - area.left;
    area.height = bottom - area.top;
  }
  Invalidate(area);
  UpdateNow(area);
}

void TForm2::SetCueFontSize(int size_pt) {
  ui::Font font = Label2.font();
  font.size_pt = size_pt;
  Label2.SetFont(font);
  Label1.SetFont(Label2.font());
  Label3.SetFont(Label2.font());
}

}  // namespace telvora
