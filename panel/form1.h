#pragma once
// The control panel (unit Subtitulos1): a skinned window cut from its mask,
// hot spots over the drawn buttons that give the playback model its
// commands, the read-outs and the seek bar.
#include <functional>

#include "hotkeys/hotkey_bridge.h"
#include "panel/window_shape.h"
#include "playback/playback.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/open_dialog.h"
#include "ui/progress_bar.h"

namespace telvora {

// What the open dialog offers: the script formats first, then every file.
inline constexpr const char* kScriptFilter =
    "Subtitles (*.sub;*.srt;*.vtt;*.ass;*.ssa)|*.sub;*.srt;*.vtt;*.ass;*.ssa|All files (*.*)|*.*";

class TForm1 : public ui::Form {
 public:
  TForm1(ui::Application& app, Playback& playback);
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
  // Whether hot keys are on; a click turns them off or on.
  ui::Label HotkeysLbl;

  // Hover ("0") and pressed ("1") pictures.
  ui::Image Play0, Play1, Pausa0, Pausa1, Stop0, Stop1, Cerrar1, Abrir1;
  ui::Image Ant1, Sig1, Sincro1, AcelUp1, AcelDown1, FPSUp1, FPSDw1;
  ui::Image HoldUp1, HoldDown1, DelayUp1, DelayDown1, FontUp1, FontDown1;

  // Hot spots: pictureless images over the drawn buttons.
  ui::Image Play, Image1, Stop, Cerrar, Abrir, Ant, Sig, Sincro, AcelUp, AcelDown;
  ui::Image FPSUp, FPSDown, HoldUp, HoldDown, DelayUp, DelayDown, FontUp, FontDown;

  ui::ProgressBar ProgressBar1;

  ui::OpenDialog OpenDialog1;

  Playback& playback;
  HotkeyBridge hotkeys;

  // The close hot spot: the program shows the exit box and ends.
  std::function<void()> OnExitChosen;

  // Open: the file dialog, then the script it names (or the held one again).
  void Button1Click();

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

  MaskRows mask_;
};

}  // namespace telvora
