#pragma once
// The control panel (unit Subtitulos1): a skinned window cut from its mask,
// hot spots over the drawn buttons, read-outs, the seek bar, and the hidden
// components that hold the playback state.
#include <memory>

#include "hotkeys/hotkey_bridge.h"
#include "panel/window_shape.h"
#include "playback/line_store.h"
#include "playback/playback.h"
#include "shell/forms.h"
#include "ui/backend.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/open_dialog.h"
#include "ui/progress_bar.h"
#include "ui/state_holders.h"
#include "ui/timer.h"

namespace telvora {

class TForm1 : public ui::Form {
 public:
  TForm1(ui::Application& app, Forms& forms);
  ~TForm1() override;

  // Members are declared back to front: the skin first, hot spots last.
  ui::Image Skin;

  // Read-outs.
  ui::Label archivo;
  ui::Label SubtituloLbL;
  ui::Label Label7;
  ui::Label SubActualLbL;
  ui::Label Label6;
  ui::Label SubTotales;
  ui::Label AcelLbl;
  ui::Label Label3;
  ui::Label Label4;
  ui::Label Label1;
  ui::Label Label9;
  ui::Label FPSLbL;
  ui::Label Label11;
  ui::Label Label14;
  ui::Label Label12;
  ui::Label Label15;
  ui::Label Label13;
  ui::Label Label2;
  ui::Label Label5;
  ui::Label Label8;

  // Hover ("0") and pressed ("1") pictures.
  ui::Image Play0, Play1, Pausa0, Pausa1, Stop0, Stop1, Cerrar1, Abrir1;
  ui::Image Ant1, Sig1, Sincro1, AcelUp1, AcelDown1, FPSUp1, FPSDw1;
  ui::Image HoldUp1, HoldDown1, DelayUp1, DelayDown1, FontUp1, FontDown1;

  // Hot spots: pictureless images over the drawn buttons.
  ui::Image Play, Image1, Stop, Cerrar, Abrir, Ant, Sig, Sincro, AcelUp, AcelDown;
  ui::Image FPSUp, FPSDown, HoldUp, HoldDown, DelayUp, DelayDown, FontUp, FontDown;

  ui::ProgressBar ProgressBar1;

  // Hidden state holders, on parts of the window the mask cuts away.
  ui::CommandButton SpeedButton1;  // Play
  ui::CommandButton SpeedButton2;  // Stop
  ui::CommandButton SpeedButton3;  // Pause
  ui::CommandButton SpeedButton5;  // Previous
  ui::CommandButton SpeedButton8;  // Sync
  ui::CommandButton SpeedButton4;  // Next
  ui::CommandButton Button1;       // Open
  ui::CommandButton SpeedUp;
  ui::CommandButton SpeedDown;
  ui::TextField Edit1;
  ui::TextField FPS;
  ui::TextField Mantener;
  ui::TextField Offset;
  ui::TrackBar Accel1;
  LineStore Memo1;
  ui::OpenDialog OpenDialog1;
  ui::Timer Timer1;
  ui::Timer Timer2;
  ui::Timer Timer3;

  Playback playback;
  HotkeyBridge hotkeys;

  // Creation: hook installation, then the shape from the mask.
  void FormCreate();
  void FormDestroy();
  // Cuts the window to its mask; red mask pixels drag the window.
  void Shape();
  const MaskRows& mask() const { return mask_; }

  // Hot spots (the face of the panel).
  void PlayMouseMove();
  void PlayClick();
  void Image1MouseMove();
  void Image1Click();
  void StopMouseMove();
  void StopMouseDown();
  void CerrarMouseMove();
  void CerrarClick();
  void AbrirMouseDown();
  void SkinMouseMove();
  void Cerrar1MouseMove();

 private:
  void ConnectFace();
  void LoadPictures();

  Forms& forms_;
  MaskRows mask_;
};

}  // namespace telvora
