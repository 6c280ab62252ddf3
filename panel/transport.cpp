// What playback shows on the panel: the read-outs, the seek bar, the pressed
// Play and Pause pictures, and the copy of the cue.
#include <string>

#include "base/convert.h"
#include "panel/form1.h"
#include "playback/idle_banner.h"

namespace telvora {

void TForm1::ShowScript(const std::string& file_name, int line_count) {
  archivo.SetText(file_name);
  SubTotales.SetText(base::IntToStr(line_count));
}

void TForm1::ShowSeekRange(int max, bool enabled) {
  ProgressBar1.SetMax(max);
  ProgressBar1.SetEnabled(enabled);
}

void TForm1::ShowPosition(int next_cue) {
  ProgressBar1.SetPosition(next_cue);
  SubActualLbL.SetText(base::IntToStr(next_cue));
}

void TForm1::ShowFrameRate(const std::string& text) { FPSLbL.SetText(text); }
void TForm1::ShowHold(const std::string& text) { Label11.SetText(text); }
void TForm1::ShowDelay(const std::string& text) { Label12.SetText(text); }
void TForm1::ShowSpeed(int speed) { AcelLbl.SetText("Speed: " + base::IntToStr(speed)); }
void TForm1::ShowFontSize(int size_pt) { Label13.SetText(base::IntToStr(size_pt)); }

void TForm1::ShowPlayPressed(bool pressed) { Play1.SetVisible(pressed); }
void TForm1::ShowPausePressed(bool pressed) { Pausa1.SetVisible(pressed); }

// The copy is not blanked between cues: it keeps a cue until the next one
// replaces it or it is hidden.
void TForm1::ShowCue(const std::string& text) {
  SubtituloLbL.SetText(text);
  SubtituloLbL.Show();
  SubtituloLbL.Repaint();
}

void TForm1::BlankCue() {}

void TForm1::HideCue() { SubtituloLbL.Hide(); }

void TForm1::ShowIdleBanner() {
  SubtituloLbL.SetText(kIdleBanner);
  SubtituloLbL.Show();
}

void TForm1::RevealCueDisplay() { SubtituloLbL.Show(); }

void TForm1::ResetCueCopy() { SubtituloLbL.SetText(kIdleBanner); }

}  // namespace telvora
