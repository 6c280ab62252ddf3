/*
 * Passes what playback wants shown on to the controls of the panel and the overlay. The overlay is
 * there from construction, while the panel is reached through panel(), which throws until
 * AttachPanel has been called. Text and visibility are set separately, so hiding a cue leaves its
 * text in place.
 */
#include "shell/playback_screen.h"

#include "base/convert.h"
#include "base/failure.h"
#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/idle_banner.h"

namespace telvora {

// Turns a call made too early into a base::Failure instead of a null dereference.
TForm1& PlaybackScreen::panel() const {
  if (!panel_) throw base::Failure("The panel is not ready");
  return *panel_;
}

void PlaybackScreen::ShowScript(const std::string& file_name, int line_count) {
  panel().archivo.SetText(file_name);
  panel().SubTotales.SetText(base::IntToStr(line_count));
}

void PlaybackScreen::ShowSeekRange(int max, bool enabled) {
  panel().ProgressBar1.SetMax(max);
  panel().ProgressBar1.SetEnabled(enabled);
}

void PlaybackScreen::ShowPosition(int next_cue) {
  panel().ProgressBar1.SetPosition(next_cue);
  panel().SubActualLbL.SetText(base::IntToStr(next_cue));
}

// The panel comes first, so without one this throws before the overlay changes. Show() undoes an
// earlier HideCue on the panel's copy.
void PlaybackScreen::ShowCue(const std::string& text) {
  ui::Label& copy = panel().SubtituloLbL;
  copy.SetText(text);
  copy.Show();
  copy.Repaint();
  overlay_.SetCueText(text);
  overlay_.RepaintCueLabels();
}

// Empties the overlay's letters but keeps them shown; the panel's copy is left as it was.
void PlaybackScreen::BlankCue() {
  overlay_.SetCueText({});
  overlay_.ShowCueLabels(true);
}

void PlaybackScreen::HideCue() {
  panel().SubtituloLbL.Hide();
  overlay_.ShowCueLabels(false);
}

// The text is set before the labels are shown, so a hidden old cue does not reappear first.
void PlaybackScreen::ShowIdleBanner() {
  panel().SubtituloLbL.SetText(kIdleBanner);
  overlay_.SetCueText(kIdleBanner);
  panel().SubtituloLbL.Show();
  overlay_.ShowCueLabels(true);
}

// Sets no text: the labels come back with what they last held.
void PlaybackScreen::RevealCueDisplay() {
  overlay_.Show();
  panel().SubtituloLbL.Show();
  overlay_.ShowCueLabels(true);
}

void PlaybackScreen::ShowFrameRate(const std::string& text) { panel().FPSLbL.SetText(text); }
void PlaybackScreen::ShowHold(const std::string& text) { panel().Label11.SetText(text); }
void PlaybackScreen::ShowDelay(const std::string& text) { panel().Label12.SetText(text); }

void PlaybackScreen::ShowSpeed(int speed) {
  panel().AcelLbl.SetText("Speed: " + base::IntToStr(speed));
}

// The number is used unchanged for both: 24 sets the overlay's letters to 24 and the panel reads
// "24".
void PlaybackScreen::ShowFontSize(int size_pt) {
  overlay_.SetCueFontSize(size_pt);
  panel().Label13.SetText(base::IntToStr(size_pt));
}

void PlaybackScreen::ShowPressed(PressedPicture picture, bool pressed) {
  TForm1& p = panel();
  // Stays null for a value outside the four cases, and then no picture changes.
  ui::Image* image = nullptr;
  switch (picture) {
    case PressedPicture::kPlay: image = &p.Play1; break;
    case PressedPicture::kPause: image = &p.Pausa1; break;
    case PressedPicture::kFrameRateUp: image = &p.FPSUp1; break;
    case PressedPicture::kFrameRateDown: image = &p.FPSDw1; break;
  }
  if (image) image->SetVisible(pressed);
}

}  // namespace telvora
