#pragma once
// The subtitle overlay (unit VentanaSubtitulos): a borderless, topmost strip
// whose background colour is keyed out, so only the outlined letters show.
// It is the program's main cue display, drawn in its own cue style.
#include <functional>
#include <string>

#include "overlay/cue_style.h"
#include "overlay/cue_view.h"
#include "playback/cue_display.h"
#include "ui/bevel.h"
#include "ui/form.h"
#include "ui/label.h"

namespace telvora {

class TForm2 : public ui::Form, public CueDisplay {
 public:
  explicit TForm2(ui::Application& app);

  // Back to front: two black copies, then the yellow text.
  ui::Label Label3;
  ui::Label Label1;
  ui::Label Label2;
  // The second script's cue, drawn the same way in white, at 80 % of the
  // first's size: above the first's (or below it, second_cue_below).
  ui::Label SecondBack;
  ui::Label SecondOutline;
  ui::Label SecondText;
  // The cue in any other style than the classic look, instead of the
  // labels (which still hold its wrapped text); the second script's beside
  // it, in the same style at the second's size.
  CueView Cue;
  CueView SecondCue;
  // Shown only while the window is dragged by its letters.
  ui::Bevel Bevel1;
  ui::Bevel Bevel2;

  bool FirstActivation = false;
  bool LabelDragging = false;
  int DragStartX = 0;
  int DragStartY = 0;

  // What the program does around the overlay: on the first activation (the
  // splash) and once the overlay is placed; when it is closed; when its
  // letters are double-clicked.
  std::function<void()> OnFirstActivation;
  std::function<void()> OnPlaced;
  std::function<void()> OnCloseRequested;
  std::function<void()> OnLettersDoubleClicked;

  void FormCreate();
  void FormActivate();
  void FormClose();
  void Label2MouseDown(ui::MouseButton button, ui::Point at);
  void Label2MouseMove(ui::Point at);
  void Label2MouseUp(ui::MouseButton button, ui::Point at);
  void Label2DblClick();
  // The desktop's monitors changed: the strip spans its monitor again and
  // moves onto it if it now reaches past it.
  void FormMonitorsChanged();
  // Puts the strip at `bounds` (a place remembered from an earlier run),
  // its letters spanning the new width.
  void PlaceAt(ui::Rect bounds);
  // The user let the strip go after dragging it by its letters.
  std::function<void()> OnDropped;

  // The cue display: playback's calls, on the three labels.
  void ShowCue(const std::string& text) override;
  void BlankCue() override;
  void HideCue() override;
  void ShowIdleBanner() override;
  void RevealCueDisplay() override;
  void ShowSecondCue(const std::string& text) override;
  void HideSecondCue() override;
  const std::string& second_cue_text() const { return second_text_; }
  // Where the second script's cue goes: above the first's unless set.
  void SetSecondCueBelow(bool below);
  bool second_cue_below() const { return second_below_; }
  static constexpr int kSecondCueSizePercent = 80;

  // The three labels always carry the same text, font and visibility so
  // that the outline stays behind the letters.
  void SetCueText(const std::string& text);
  void ShowCueLabels(bool visible);
  // Paints the letters before returning, so a cue is on screen on time.
  void RepaintCueLabels();
  // The cue as given (the labels hold it wrapped to the strip's width).
  const std::string& cue_text() const { return cue_text_; }

  // The cue style: every change lays the cue out again and is reported.
  const CueStyle& cue_style() const { return style_; }
  void SetCueStyle(const CueStyle& style);
  void SetCueFontSize(int size_pt);
  // The font arrows: a point up or down, never below 1 point (a smaller
  // size would draw nothing at all).
  void StepCueFontSize(int step);
  std::function<void(const CueStyle&)> OnCueStyleChanged;

 private:
  void ShowDragFrames(bool visible);
  // The window and everything that spans it take this width.
  void SpanWidth(int width);
  // Wraps the cue to the strip's width and makes the strip tall enough for
  // its lines, its bottom edge kept where it is.
  void LayOutCue();
  // The styled cue's lines and the strip's height for them.
  void LayOutStyledLines(const std::string& shown_text_source);
  // The strip at its style's margin from the bottom or top of its monitor.
  void PlaceByMargin();
  // The labels or the styled cue, whichever the style draws with.
  void ApplyCueVisibility();

  // Where the window was when the drag by the letters began.
  ui::Rect grabbed_bounds_;
  std::string cue_text_;
  std::string second_text_;
  bool second_below_ = false;
  CueStyle style_;
  bool placed_ = false;
  bool cue_visible_ = true;
};

}  // namespace telvora
