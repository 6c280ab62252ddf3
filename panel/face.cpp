// The face of the panel: hot spots over the drawn buttons forward to the
// playback commands and settings, and give feedback with their hover and
// pressed pictures.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "base/convert.h"
#include "panel/form1.h"

namespace telvora {

namespace {

using ui::MouseButton;
using ui::Point;

}  // namespace

void TForm1::ConnectFace() {
  Play.OnMouseMove = [this](Point) { PlayMouseMove(); };
  Play.OnClick = [this] { PlayClick(); };
  Image1.OnMouseMove = [this](Point) { Image1MouseMove(); };
  Image1.OnClick = [this] { Image1Click(); };
  Stop.OnMouseMove = [this](Point) { StopMouseMove(); };
  Stop.OnMouseDown = [this](MouseButton, Point) { StopMouseDown(); };
  Stop.OnMouseUp = [this](MouseButton, Point) { Stop1.Hide(); };
  Cerrar.OnMouseMove = [this](Point) { CerrarMouseMove(); };
  Cerrar.OnClick = [this] { CerrarClick(); };
  Abrir.OnMouseDown = [this](MouseButton, Point) { AbrirMouseDown(); };
  Abrir.OnMouseUp = [this](MouseButton, Point) { Abrir1.Hide(); };
  Skin.OnMouseMove = [this](Point) { SkinMouseMove(); };
  Cerrar1.OnMouseMove = [this](Point) { Cerrar1MouseMove(); };

  // Step hot spots: the command runs only while its flag is set; the
  // pressed picture shows in the same case.
  // (Commands as plain functions: GCC's sanitizer builds report a member
  // function pointer called from a stored lambda as maybe uninitialized.)
  using Command = void (*)(Playback&);
  for (auto [spot, picture, flag, command] :
       {std::tuple{&Ant, &Ant1, &CommandFlags::previous,
                   Command{[](Playback& p) { p.Previous(); }}},
        std::tuple{&Sig, &Sig1, &CommandFlags::next, Command{[](Playback& p) { p.Next(); }}},
        std::tuple{&Sincro, &Sincro1, &CommandFlags::sync,
                   Command{[](Playback& p) { p.Sync(); }}}}) {
    ui::Image& shown = *picture;
    spot->OnMouseDown = [this, &shown, flag = flag, command = command](MouseButton, Point) {
      if (!(playback.flags().*flag)) return;
      shown.Show();
      command(playback);
    };
    spot->OnMouseUp = [&shown](MouseButton, Point) { shown.Hide(); };
  }

  // Settings step once per press of any button, with the pressed picture up
  // until the release. The font size is the overlay's: the program takes it.
  using Step = void (*)(TForm1&);
  for (auto [spot, picture, step] :
       {std::tuple{&AcelUp, &AcelUp1, Step{[](TForm1& f) { f.playback.SpeedUp(); }}},
        std::tuple{&AcelDown, &AcelDown1, Step{[](TForm1& f) { f.playback.SpeedDown(); }}},
        std::tuple{&HoldUp, &HoldUp1, Step{[](TForm1& f) { f.playback.HoldUp(); }}},
        std::tuple{&HoldDown, &HoldDown1, Step{[](TForm1& f) { f.playback.HoldDown(); }}},
        std::tuple{&DelayUp, &DelayUp1, Step{[](TForm1& f) { f.playback.DelayUp(); }}},
        std::tuple{&DelayDown, &DelayDown1, Step{[](TForm1& f) { f.playback.DelayDown(); }}},
        std::tuple{&FontUp, &FontUp1, Step{[](TForm1& f) {
                     if (f.OnFontStep) f.OnFontStep(+1);
                   }}},
        std::tuple{&FontDown, &FontDown1, Step{[](TForm1& f) {
                     if (f.OnFontStep) f.OnFontStep(-1);
                   }}}}) {
    ui::Image& shown = *picture;
    spot->OnMouseDown = [this, &shown, step = step](MouseButton, Point) {
      shown.Show();
      step(*this);
    };
    spot->OnMouseUp = [&shown](MouseButton, Point) { shown.Hide(); };
  }

  // Frame rate: press and hold.
  FPSUp.OnMouseDown = [this](MouseButton, Point) { PressFrameRate(Repeat::kUp); };
  FPSDown.OnMouseDown = [this](MouseButton, Point) { PressFrameRate(Repeat::kDown); };
  FPSUp.OnMouseUp = [this](MouseButton, Point) { ReleaseFrameRate(); };
  FPSDown.OnMouseUp = [this](MouseButton, Point) { ReleaseFrameRate(); };

  // The seek bar, while it takes seeks (its enabled state is the model's).
  ProgressBar1.OnMouseDown = [this](MouseButton, Point) { playback.BeginSeek(); };
  ProgressBar1.OnMouseMove = [this](Point at) { SeekBarMoved(at.x); };
  ProgressBar1.OnMouseUp = [this](MouseButton, Point) { playback.EndSeek(); };
}

void TForm1::PressFrameRate(Repeat direction) {
  if (direction == Repeat::kUp) {
    FPSUp1.Show();
    playback.FrameRateUp();
  } else {
    FPSDw1.Show();
    playback.FrameRateDown();
  }
  repeat_ = direction;
  repeat_timer_.SetEnabled(true);
}

void TForm1::RepeatFrameRate() {
  if (repeat_ == Repeat::kUp) playback.FrameRateUp();
  if (repeat_ == Repeat::kDown) playback.FrameRateDown();
  repeat_timer_.SetInterval(kRepeatIntervalMs);
}

void TForm1::ReleaseFrameRate() {
  FPSUp1.Hide();
  FPSDw1.Hide();
  repeat_timer_.SetInterval(kRepeatDelayMs);
  repeat_timer_.SetEnabled(false);
  repeat_ = Repeat::kNone;
}

int TForm1::SeekPositionAt(int x, int bar_width, int seek_max) {
  if (bar_width <= 0) return 0;
  const long double product = static_cast<long double>(int64_t{x} * seek_max);
  const int64_t position = base::RoundHalfEven(product / bar_width);
  return static_cast<int>(std::clamp<int64_t>(position, 0, seek_max));
}

void TForm1::SeekBarMoved(int x) {
  const int width = ProgressBar1.bounds().width;
  if (width <= 0) return;
  playback.SeekTo(SeekPositionAt(x, width, playback.seek_max()));
}

void TForm1::PlayMouseMove() {
  if (playback.flags().play) Play0.Show();
}

void TForm1::PlayClick() { playback.PressPlay(); }

void TForm1::Image1MouseMove() {
  if (playback.flags().pause) Pausa0.Show();
}

void TForm1::Image1Click() { playback.PressPause(); }

void TForm1::StopMouseMove() {
  if (playback.flags().stop) Stop0.Show();
}

void TForm1::StopMouseDown() {
  if (!playback.flags().stop) return;
  Stop1.Show();
  playback.PressStop();
}

void TForm1::CerrarMouseMove() { Cerrar1.Show(); }

void TForm1::CerrarClick() {
  if (OnExitChosen) OnExitChosen();
}

void TForm1::Button1Click() {
  OpenDialog1.filter = kScriptFilter;
  std::optional<std::string> chosen;
  if (OpenDialog1.Execute()) chosen = OpenDialog1.file_name;
  playback.Open(chosen);
}

void TForm1::AbrirMouseDown() {
  if (!playback.flags().open) return;
  // The pressed picture is painted before the dialog takes over the screen.
  Abrir1.Show();
  Abrir1.Repaint();
  // The dialog takes the mouse release, so the picture goes when it
  // returns, whether Open succeeded, was cancelled or failed.
  struct HideWhenDone {
    ui::Image& picture;
    ~HideWhenDone() { picture.Hide(); }
  } hide{Abrir1};
  Button1Click();
}

void TForm1::SkinMouseMove() {
  Play0.Hide();
  Pausa0.Hide();
  Stop0.Hide();
  Cerrar1.Hide();
}

void TForm1::Cerrar1MouseMove() { Cerrar1.Hide(); }

}  // namespace telvora
