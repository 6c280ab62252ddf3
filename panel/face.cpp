// The face of the panel: hot spots over the drawn buttons forward to the
// playback commands and settings, and give feedback with their hover and
// pressed pictures.
#include <tuple>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "shell/forms.h"
#include "shell/form3.h"
#include "ui/application.h"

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
  for (auto [spot, picture, command] : {std::tuple{&Ant, &Ant1, &SpeedButton5},
                                        std::tuple{&Sig, &Sig1, &SpeedButton4},
                                        std::tuple{&Sincro, &Sincro1, &SpeedButton8}}) {
    ui::Image& shown = *picture;
    ui::CommandButton& button = *command;
    spot->OnMouseDown = [&shown, &button](MouseButton, Point) {
      if (!button.enabled()) return;
      shown.Show();
      button.Click();
    };
    spot->OnMouseUp = [&shown](MouseButton, Point) { shown.Hide(); };
  }

  // Settings step once per press of any button, with the pressed picture up
  // until the release.
  for (auto [spot, picture, step] :
       {std::tuple{&AcelUp, &AcelUp1, &Playback::AcelUpMouseDown},
        std::tuple{&AcelDown, &AcelDown1, &Playback::AcelDownMouseDown},
        std::tuple{&HoldUp, &HoldUp1, &Playback::HoldUpMouseDown},
        std::tuple{&HoldDown, &HoldDown1, &Playback::HoldDownMouseDown},
        std::tuple{&DelayUp, &DelayUp1, &Playback::DelayUpMouseDown},
        std::tuple{&DelayDown, &DelayDown1, &Playback::DelayDownMouseDown},
        std::tuple{&FontUp, &FontUp1, &Playback::FontUpMouseDown},
        std::tuple{&FontDown, &FontDown1, &Playback::FontDownMouseDown}}) {
    ui::Image& shown = *picture;
    spot->OnMouseDown = [this, &shown, step = step](MouseButton, Point) {
      shown.Show();
      (playback.*step)();
    };
    spot->OnMouseUp = [&shown](MouseButton, Point) { shown.Hide(); };
  }

  // Frame rate: press and hold.
  FPSUp.OnMouseDown = [this](MouseButton, Point) { playback.FPSUpMouseDown(); };
  FPSDown.OnMouseDown = [this](MouseButton, Point) { playback.FPSDownMouseDown(); };
  FPSUp.OnMouseUp = [this](MouseButton, Point) { playback.FPSArrowMouseUp(); };
  FPSDown.OnMouseUp = [this](MouseButton, Point) { playback.FPSArrowMouseUp(); };
}

void TForm1::PlayMouseMove() {
  if (SpeedButton1.enabled()) Play0.Show();
}

void TForm1::PlayClick() {
  if (!SpeedButton1.enabled()) return;
  Play1.Show();
  SpeedButton1.Click();
}

void TForm1::Image1MouseMove() {
  if (SpeedButton3.enabled()) Pausa0.Show();
}

void TForm1::Image1Click() {
  if (!SpeedButton3.enabled()) return;
  Pausa1.SetVisible(!Pausa1.visible());
  SpeedButton3.Click();
}

void TForm1::StopMouseMove() {
  if (SpeedButton2.enabled()) Stop0.Show();
}

void TForm1::StopMouseDown() {
  if (!SpeedButton2.enabled()) return;
  Stop1.Show();
  Play1.Hide();
  SpeedButton2.Click();
}

void TForm1::CerrarMouseMove() { Cerrar1.Show(); }

void TForm1::CerrarClick() {
  forms_.Form3->ShowModal();
  app().Terminate();
}

void TForm1::AbrirMouseDown() {
  if (!Button1.enabled()) return;
  // The pressed picture is painted before the dialog takes over the screen.
  Abrir1.Show();
  Abrir1.Repaint();
  // The dialog takes the mouse release, so the picture goes when it
  // returns, whether Open succeeded, was cancelled or failed.
  struct HideWhenDone {
    ui::Image& picture;
    ~HideWhenDone() { picture.Hide(); }
  } hide{Abrir1};
  Button1.Click();
}

void TForm1::SkinMouseMove() {
  Play0.Hide();
  Pausa0.Hide();
  Stop0.Hide();
  Cerrar1.Hide();
}

void TForm1::Cerrar1MouseMove() { Cerrar1.Hide(); }

}  // namespace telvora
