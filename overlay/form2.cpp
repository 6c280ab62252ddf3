#include "overlay/form2.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/convert.h"
#include "hook_contract/panel_contact.h"
#include "overlay/cue_layout.h"
#include "overlay/drop_placement.h"
#include "playback/idle_banner.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/monitors.h"
#include "ui/text_wrap.h"

namespace telvora {

namespace {

constexpr ui::Color kKeyColor{10, 0, 0};  // background and transparency key
constexpr ui::Rect kLabelSize{0, 0, 805, 122};
// The strip's height for cues that fit it; it grows for taller ones, always
// this much taller than the labels (the outline's copies lie 2 and 4 px in).
constexpr int kStripHeight = 127;
constexpr int kStripBelowLabels = kStripHeight - kLabelSize.height;
// Lines wrap this far in from each side of the strip: room for the copies'
// offsets and for letters that reach past their measured width.
constexpr int kWrapMargin = 8;
// The strip starts this far below the centre of the screen and spans the
// screen but for this margin.
constexpr int kDropBelowCentre = 180;
constexpr int kScreenMargin = kOverlayMonitorMargin;

// The second script's cue: the first's face at 80 % of its size.
CueStyle SecondStyle(const CueStyle& first) {
  CueStyle second = first;
  second.font_size_pt =
      std::max(1, first.font_size_pt * TForm2::kSecondCueSizePercent / 100);
  return second;
}

// A box the player shows through: the window then keeps per-pixel alpha
// (where the platform can blend) instead of cutting out the key colour.
bool HasTranslucentBox(const CueStyle& style) {
  return style.box_opacity_percent > 0 && style.box_opacity_percent < 100;
}

void SetUpCueLabel(ui::Label& label, ui::Color color, const CueStyle& style) {
  label.SetFont(CueFont(style, label.owner().dpi()));
  label.text_color = color;
  label.transparent = true;
  label.alignment = ui::TextAlign::kCenter;
}

}  // namespace

TForm2::TForm2(ui::Application& app)
    : ui::Form(app, hotkeys::kOverlayFormName, {792, kStripHeight}),
      Label3(*this, "Label3", {4, 4, kLabelSize.width, kLabelSize.height}),
      Label1(*this, "Label1", {0, 0, kLabelSize.width, kLabelSize.height}),
      Label2(*this, "Label2", {2, 2, kLabelSize.width, kLabelSize.height}),
      SecondBack(*this, "SecondBack", {4, 4, kLabelSize.width, 0}),
      SecondOutline(*this, "SecondOutline", {0, 0, kLabelSize.width, 0}),
      SecondText(*this, "SecondText", {2, 2, kLabelSize.width, 0}),
      Cue(*this, "Cue", {0, 0, 792, kStripHeight}, kKeyColor),
      SecondCue(*this, "SecondCue", {0, 0, 792, 0}, kKeyColor),
      Bevel1(*this, "Bevel1", {0, 0, 791, 126}, ui::Bevel::Style::kRaised),
      Bevel2(*this, "Bevel2", {0, 0, 792, 127}, ui::Bevel::Style::kLowered) {
  SetCaption("Telvora");
  SetColor(kKeyColor);
  SetColorKey(kKeyColor);
  // On a monitor of another resolution the letters keep their point size,
  // and the strip spans the width the system gave it there.
  OnDpiChanged = [this] {
    for (ui::Label* label :
         {&Label1, &Label2, &Label3, &SecondBack, &SecondOutline, &SecondText}) {
      label->SetFont(label->font().AtDpi(dpi()));
    }
    SpanWidth(bounds().width);
    PlaceByMargin();
    Invalidate(ui::Rect{0, 0, bounds().width, bounds().height});
  };
  SetUpCueLabel(Label3, ui::colors::kBlack, style_);
  SetUpCueLabel(Label1, ui::colors::kBlack, style_);
  SetUpCueLabel(Label2, ui::colors::kYellow, style_);
  for (ui::Label* label : {&SecondBack, &SecondOutline, &SecondText}) {
    SetUpCueLabel(*label, label == &SecondText ? ui::colors::kWhite : ui::colors::kBlack,
                  SecondStyle(style_));
    label->SetEnabled(false);  // the mouse goes to the first's letters
    label->Hide();
  }
  Bevel1.Hide();
  Bevel2.Hide();
  // The frames lie over the letters; the mouse must still reach Label2 so
  // that a drag that started there also ends there.
  Bevel1.SetEnabled(false);
  Bevel2.SetEnabled(false);
  OnCreate = [this] { FormCreate(); };
  OnActivate = [this] { FormActivate(); };
  OnClose = [this] { FormClose(); };
  OnMonitorsChanged = [this] { FormMonitorsChanged(); };
  Label2.OnMouseDown = [this](ui::MouseButton b, ui::Point p) { Label2MouseDown(b, p); };
  Label2.OnMouseMove = [this](ui::Point p) { Label2MouseMove(p); };
  Label2.OnMouseUp = [this](ui::MouseButton b, ui::Point p) { Label2MouseUp(b, p); };
  Label2.OnDblClick = [this] { Label2DblClick(); };
  // The styled cue is dragged as the letters are.
  Cue.OnMouseDown = Label2.OnMouseDown;
  Cue.OnMouseMove = Label2.OnMouseMove;
  Cue.OnMouseUp = Label2.OnMouseUp;
  Cue.OnDblClick = Label2.OnDblClick;
  Cue.Hide();
  SecondCue.SetEnabled(false);
  SecondCue.Hide();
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
  const int drop = style_.position == CuePosition::kTop ? -kDropBelowCentre : kDropBelowCentre;
  SetBounds({left, placed.top + drop, width, placed.height});
  SpanWidth(width);
  placed_ = true;
  PlaceByMargin();
  if (OnPlaced) OnPlaced();
}

void TForm2::FormMonitorsChanged() {
  // Until the first activation places it, the strip is only centred.
  if (!placed_) return;
  const ui::Rect strip = bounds();
  const ui::Rect monitor = ui::MonitorOf(app().backend().Monitors(), strip);
  const int width = monitor.width - kScreenMargin;
  int top = std::min(strip.top, monitor.Bottom() - strip.height);
  top = std::max(top, monitor.top);
  SetBounds({monitor.left + kScreenMargin / 2, top, width, strip.height});
  SpanWidth(width);
  PlaceByMargin();
}

void TForm2::PlaceByMargin() {
  if (!placed_) return;
  const ui::Rect strip = bounds();
  const ui::Rect monitor = ui::MonitorOf(app().backend().Monitors(), strip);
  if (const std::optional<int> top = StripTopByMargin(style_, monitor, strip.height)) {
    SetBounds({strip.left, *top, strip.width, strip.height});
  }
}

bool TForm2::DrawsLabels() const {
  return IsClassicLook(style_) && cue_runs_.empty() && second_runs_.empty();
}

void TForm2::ApplyCueVisibility() {
  const bool classic = DrawsLabels();
  for (ui::Label* label : {&Label1, &Label2, &Label3}) label->SetVisible(cue_visible_ && classic);
  Cue.SetVisible(cue_visible_ && !classic);
  SecondCue.SetVisible(!classic && !second_text_.empty());
}

void TForm2::PlaceAt(ui::Rect bounds) {
  SetBounds(bounds);
  SpanWidth(bounds.width);
}

void TForm2::SpanWidth(int width) {
  SetSize(width, bounds().height);
  Bevel1.SetWidth(width - 1);
  Bevel2.SetWidth(width);
  for (ui::Label* label :
       {&Label1, &Label2, &Label3, &SecondBack, &SecondOutline, &SecondText}) {
    label->SetWidth(width);
  }
  LayOutCue();
}

void TForm2::LayOutCue() {
  if (!DrawsLabels()) {
    LayOutStyledLines(cue_text_);
    return;
  }
  SecondCue.Hide();
  ui::Backend& backend = app().backend();
  const ui::Font& font = Label2.font();
  const ui::Rect strip = bounds();
  const std::vector<std::string> lines =
      ui::WrapLines(cue_text_, strip.width - 2 * kWrapMargin,
                    [&](const std::string& line) { return backend.MeasureText(line, font).width; });
  // A cue that fits stays exactly as given.
  std::string shown = cue_text_;
  if (lines != ui::SplitLabelLines(cue_text_)) {
    shown.clear();
    for (const std::string& line : lines) shown += (shown.empty() ? "" : "\n") + line;
  }
  Label1.SetText(shown);
  Label2.SetText(shown);
  Label3.SetText(shown);

  const int line_height = backend.MeasureText("Ag", font).height;
  // The second script's cue takes its own lines above (or below) the first's.
  const ui::Font& second_font = SecondText.font();
  std::vector<std::string> second_lines;
  if (!second_text_.empty()) {
    second_lines = ui::WrapLines(second_text_, strip.width - 2 * kWrapMargin,
                                 [&](const std::string& line) {
                                   return backend.MeasureText(line, second_font).width;
                                 });
  }
  std::string second_shown;
  for (const std::string& line : second_lines) {
    second_shown += (second_shown.empty() ? "" : "\n") + line;
  }
  const int second_height =
      backend.MeasureText("Ag", second_font).height * static_cast<int>(second_lines.size());
  const int first_height = line_height * static_cast<int>(lines.size());
  const int first_top = second_below_ ? 0 : second_height;
  const int second_top = second_below_ ? first_height : 0;
  Label3.SetTop(first_top + 4);
  Label1.SetTop(first_top);
  Label2.SetTop(first_top + 2);
  SecondBack.SetTop(second_top + 4);
  SecondOutline.SetTop(second_top);
  SecondText.SetTop(second_top + 2);
  for (ui::Label* label : {&SecondBack, &SecondOutline, &SecondText}) {
    label->SetText(second_shown);
    label->SetHeight(second_height);
    label->SetVisible(!second_shown.empty());
  }

  const int needed =
      std::max(kLabelSize.height, first_height + second_height) + kStripBelowLabels;
  // Grows upwards, but not past the top of its monitor (unless the user
  // put it higher than that).
  const ui::Rect monitor = ui::MonitorOf(backend.Monitors(), strip);
  const int bottom = strip.Bottom();
  int top = bottom - needed;
  if (top < monitor.top) top = std::min(monitor.top, bottom - kStripHeight);
  // A strip at the top keeps its top edge and grows downwards instead.
  if (style_.position == CuePosition::kTop) top = strip.top;
  const int height = style_.position == CuePosition::kTop ? needed : bottom - top;
  if (height != strip.height) SetBounds({strip.left, top, strip.width, height});
  for (ui::Label* label : {&Label1, &Label2, &Label3}) {
    label->SetHeight(height - kStripBelowLabels - first_top);
  }
  Bevel1.SetHeight(height - 1);
  Bevel2.SetHeight(height);
}

void TForm2::LayOutStyledLines(const std::string& text) {
  ui::Backend& backend = app().backend();
  const ui::Rect strip = bounds();
  const ui::Rect monitor = ui::MonitorOf(backend.Monitors(), strip);
  const auto lay_out = [&](const CueStyle& style, const std::string& cue,
                           const script::StyleRuns& runs) {
    const ui::Font font = CueFont(style, dpi());
    const int line_height = backend.MeasureText("Ag", font).height;
    if (runs.empty()) {
      return LayOutStyledCue(style, cue, strip.width, monitor.width, line_height,
                             [&](const std::string& line) {
                               return backend.MeasureText(line, font).width;
                             });
    }
    return LayOutStyledCue(style, cue, runs, strip.width, monitor.width, line_height,
                           [&](const std::string& line, const ui::Font& in) {
                             return backend.MeasureText(line, in).width;
                           },
                           dpi());
  };
  CueLayout layout = lay_out(style_, text, cue_runs_);
  std::string shown;
  for (const CueLine& line : layout.lines) shown += (shown.empty() ? "" : "\n") + line.text;
  for (ui::Label* label : {&Label1, &Label2, &Label3}) label->SetText(shown);
  // The second script's cue, as the labels draw it in the classic look:
  // white, at 80 % of the size.
  CueLayout second;
  if (!second_text_.empty()) {
    CueStyle second_style = SecondStyle(style_);
    if (IsClassicLook(style_)) second_style.letter_color = ui::colors::kWhite;
    second = lay_out(second_style, second_text_, second_runs_);
  }
  for (ui::Label* label : {&SecondBack, &SecondOutline, &SecondText}) label->Hide();

  const int both = layout.height + second.height;
  // In the classic look a styled cue takes a plain one's place at the
  // strip's top, as the labels draw it, so the line never jumps between
  // plain and styled cues.
  const bool as_labels = IsClassicLook(style_);
  const int needed = as_labels ? std::max(kLabelSize.height, both) + kStripBelowLabels
                               : std::max(kStripHeight, both);
  int top = strip.top;
  if (style_.position == CuePosition::kBottom) {
    top = strip.Bottom() - needed;
    if (top < monitor.top) top = std::min(monitor.top, strip.Bottom() - kStripHeight);
  }
  const int height = style_.position == CuePosition::kBottom ? strip.Bottom() - top : needed;
  if (height != strip.height || top != strip.top) SetBounds({strip.left, top, strip.width, height});
  // The lines keep to the strip's edge by the margin: the bottom one at
  // the bottom, the top one at the top.
  const int block_top =
      !as_labels && style_.position == CuePosition::kBottom ? height - both : 0;
  const int first_top = block_top + (second_below_ ? 0 : second.height);
  const int second_top = block_top + (second_below_ ? layout.height : 0);
  Cue.SetBounds({0, first_top, strip.width, layout.height});
  Cue.SetCue(style_, std::move(layout));
  SecondCue.SetBounds({0, second_top, strip.width, second.height});
  if (!second_text_.empty()) {
    CueStyle second_style = SecondStyle(style_);
    if (IsClassicLook(style_)) second_style.letter_color = ui::colors::kWhite;
    SecondCue.SetCue(second_style, std::move(second));
  }
  SecondCue.SetVisible(!second_text_.empty());
  for (ui::Label* label : {&Label1, &Label2, &Label3}) label->SetHeight(height - kStripBelowLabels);
  Bevel1.SetHeight(height - 1);
  Bevel2.SetHeight(height);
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
  if (OnDropped) OnDropped();
}

void TForm2::Label2DblClick() {
  if (OnLettersDoubleClicked) OnLettersDoubleClicked();
}

void TForm2::ShowDragFrames(bool visible) {
  Bevel1.SetVisible(visible);
  Bevel2.SetVisible(visible);
}

void TForm2::SetCueText(const std::string& text) {
  styled_cue_.reset();
  SetCue(text, {});
}

void TForm2::SetCue(const std::string& text, const script::StyleRuns& runs) {
  if (text == cue_text_ && runs == cue_runs_) return;
  const bool labels_before = DrawsLabels();
  cue_text_ = text;
  cue_runs_ = runs;
  if (DrawsLabels() != labels_before) ApplyCueVisibility();
  LayOutCue();
}

void TForm2::ApplyScriptStyling() {
  if (styled_second_) {
    const auto& [text, styling] = *styled_second_;
    if (style_.ignore_script_styling) {
      SetSecondCue(text, {});
    } else {
      SetSecondCue(styling.text, styling.runs);
    }
  }
  if (!styled_cue_) return;
  const auto& [text, styling] = *styled_cue_;
  if (style_.ignore_script_styling) {
    SetCue(text, {});
  } else {
    SetCue(styling.text, styling.runs);
  }
}

void TForm2::SetSecondCue(const std::string& text, const script::StyleRuns& runs) {
  if (text == second_text_ && runs == second_runs_) return;
  second_text_ = text;
  second_runs_ = runs;
  ApplyCueVisibility();
  LayOutCue();
}

void TForm2::ShowStyledSecondCue(const std::string& text, const CueStyling& styling) {
  styled_second_.emplace(text, styling);
  ApplyScriptStyling();
  // The whole strip: the first's letters may have moved to make room.
  const ui::Rect client{0, 0, bounds().width, bounds().height};
  Invalidate(client);
  UpdateNow(client);
}

void TForm2::ShowStyledCue(const std::string& text, const CueStyling& styling) {
  styled_cue_.emplace(text, styling);
  ApplyScriptStyling();
  RepaintCueLabels();
}

void TForm2::ShowCueLabels(bool visible) {
  cue_visible_ = visible;
  ApplyCueVisibility();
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
  if (Cue.visible()) area = Cue.bounds();
  // UpdateNow marks the area itself: one invalidation, not two.
  UpdateNow(area);
}

void TForm2::ShowCue(const std::string& text) {
  SetCueText(text);
  RepaintCueLabels();
}

void TForm2::BlankCue() {
  SetCueText({});
  ShowCueLabels(true);
}

void TForm2::HideCue() { ShowCueLabels(false); }

void TForm2::ShowIdleBanner() {
  SetCueText(kIdleBanner);
  ShowCueLabels(true);
}

void TForm2::RevealCueDisplay() {
  Show();
  ShowCueLabels(true);
}

void TForm2::ShowSecondCue(const std::string& text) {
  styled_second_.reset();
  second_text_ = text;
  second_runs_.clear();
  ApplyCueVisibility();
  LayOutCue();
  // The whole strip: the first's letters may have moved to make room.
  const ui::Rect client{0, 0, bounds().width, bounds().height};
  Invalidate(client);
  UpdateNow(client);
}

void TForm2::HideSecondCue() {
  styled_second_.reset();
  if (second_text_.empty()) return;
  second_text_.clear();
  second_runs_.clear();
  ApplyCueVisibility();
  LayOutCue();
  const ui::Rect client{0, 0, bounds().width, bounds().height};
  Invalidate(client);
}

void TForm2::SetSecondCueBelow(bool below) {
  if (below == second_below_) return;
  second_below_ = below;
  LayOutCue();
  Invalidate({0, 0, bounds().width, bounds().height});
}

void TForm2::SetCueStyle(const CueStyle& style) {
  style_ = style;
  SetUpCueLabel(Label3, ui::colors::kBlack, style_);
  SetUpCueLabel(Label1, ui::colors::kBlack, style_);
  SetUpCueLabel(Label2, ui::colors::kYellow, style_);
  ApplyScriptStyling();
  ApplyCueVisibility();
  for (ui::Label* label : {&SecondBack, &SecondOutline, &SecondText}) {
    SetUpCueLabel(*label, label == &SecondText ? ui::colors::kWhite : ui::colors::kBlack,
                  SecondStyle(style_));
  }
  LayOutCue();
  PlaceByMargin();
  SetPerPixelAlpha(HasTranslucentBox(style_));
  Invalidate(ui::Rect{0, 0, bounds().width, bounds().height});
  if (OnCueStyleChanged) OnCueStyleChanged(style_);
}

void TForm2::SetCueFontSize(int size_pt) {
  CueStyle style = style_;
  style.font_size_pt = size_pt;
  SetCueStyle(style);
}

void TForm2::StepCueFontSize(int step) {
  if (style_.font_size_pt + step < 1) return;
  SetCueFontSize(style_.font_size_pt + step);
}

}  // namespace telvora
