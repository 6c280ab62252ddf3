#pragma once
// The control panel (unit Subtitulos1): a skinned window cut from its mask,
// hot spots over the drawn buttons that give the playback model its
// commands, the read-outs and the seek bar. It is the model's transport
// view and keeps a copy of the cue; its widgets are its own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "hotkeys/hotkey_bridge.h"
#include "panel/window_shape.h"
#include "playback/cue_display.h"
#include "playback/playback.h"
#include "playback/transport_view.h"
#include "ui/dpi_layout.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/open_dialog.h"
#include "ui/progress_bar.h"
#include "ui/timer.h"

namespace telvora {

// What the open dialog offers: the script formats first, then every file.
inline constexpr const char* kScriptFilter =
    "Subtitles (*.sub;*.srt;*.vtt;*.ass;*.ssa)|*.sub;*.srt;*.vtt;*.ass;*.ssa|All files (*.*)|*.*";

class TForm1 : public ui::Form, private CueDisplay, private TransportView {
 public:
  TForm1(ui::Application& app, Playback& playback);
  ~TForm1() override;

  // The close hot spot: the program shows the exit box and ends.
  std::function<void()> OnExitChosen;
  // The font arrows: the cue's font size one point up (+1) or down (-1).
  std::function<void(int step)> OnFontStep;
  // The "Font" read-out.
  void ShowFontSize(int size_pt);
  // The copy of the cue holds the idle banner again (at start-up).
  void ResetCueCopy();

  // The "Player" control: what is followed ("Own clock", a player's name,
  // "mpv is gone"); a click asks for the list of players.
  void ShowPlayerState(const std::string& text);
  std::function<void()> OnPlayerClicked;
  // The sync correction, when there is one ("Sync +0.3 s").
  void ShowSyncState(const std::string& text);
  // The "Settings" read-out was clicked: the settings window.
  std::function<void()> OnSettingsChosen;

  // Open: the file dialog, then the script it names (or the held one again).
  void Button1Click();
  // The dialog as the last Open left it.
  const ui::OpenDialog& open_dialog() const { return OpenDialog1; }
  // Where the next Open starts: the file (and so its folder) of an earlier run.
  void SetOpenDialogFile(std::string path) { OpenDialog1.file_name = std::move(path); }

  // Creation: hook installation, then the shape from the mask.
  void FormCreate();
  void FormDestroy();
  // Cuts the window to its mask; red mask pixels drag the window.
  void Shape();
  const MaskRows& mask() const { return mask_; }

  // The frame-rate arrows repeat while held: once at the press, then after
  // kRepeatDelayMs every kRepeatIntervalMs until the release.
  static constexpr uint32_t kRepeatDelayMs = 1000;
  static constexpr uint32_t kRepeatIntervalMs = 50;
  const ui::Timer& repeat_timer() const { return repeat_timer_; }

  // The line of the seek range 0..seek_max that a seek bar `bar_width`
  // pixels wide points at, `x` pixels into it: halves round to even, points
  // off the bar go to its ends (0 for a bar with no width).
  static int SeekPositionAt(int x, int bar_width, int seek_max);

 private:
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
  // What is followed; a click opens the list of players.
  ui::Label PlayerLbl;
  // The offset (and rate) that sync and "heard it" set.
  ui::Label SyncLbl;
  // Opens the settings window.
  ui::Label SettingsLbl;

  // Hover ("0") and pressed ("1") pictures.
  ui::Image Play0, Play1, Pausa0, Pausa1, Stop0, Stop1, Cerrar1, Abrir1;
  ui::Image Ant1, Sig1, Sincro1, AcelUp1, AcelDown1, FPSUp1, FPSDw1;
  ui::Image HoldUp1, HoldDown1, DelayUp1, DelayDown1, FontUp1, FontDown1;

  // Hot spots: pictureless images over the drawn buttons.
  ui::Image Play, Image1, Stop, Cerrar, Abrir, Ant, Sig, Sincro, AcelUp, AcelDown;
  ui::Image FPSUp, FPSDown, HoldUp, HoldDown, DelayUp, DelayDown, FontUp, FontDown;

  ui::ProgressBar ProgressBar1;

  ui::OpenDialog OpenDialog1;

 public:
  Playback& playback;
  HotkeyBridge hotkeys;

 private:
  enum class Repeat { kNone, kUp, kDown };

  void ConnectFace();
  void LoadPictures();
  // Places, fonts, pictures and the outline at the form's resolution: the
  // design's at 96 dpi, every length scaled by the same factor at others.
  void FitToDpi();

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
  // The frame-rate arrows, pressed, held and let go.
  void PressFrameRate(Repeat direction);
  void RepeatFrameRate();  // the repeat timer's tick
  void ReleaseFrameRate();
  // The seek bar, dragged to `x` pixels into it.
  void SeekBarMoved(int x);

  // The copy of the cue.
  void ShowCue(const std::string& text) override;
  void BlankCue() override;
  void HideCue() override;
  void ShowIdleBanner() override;
  void RevealCueDisplay() override;

  // The transport's read-outs, seek bar and pressed pictures.
  void ShowScript(const std::string& file_name, int line_count) override;
  void ShowSeekRange(int max, bool enabled) override;
  void ShowPosition(int next_cue) override;
  void ShowFrameRate(const std::string& text) override;
  void ShowHold(const std::string& text) override;
  void ShowDelay(const std::string& text) override;
  void ShowSpeed(int speed) override;
  void ShowPlayPressed(bool pressed) override;
  void ShowPausePressed(bool pressed) override;

  ui::Timer repeat_timer_;
  Repeat repeat_ = Repeat::kNone;
  MaskRows mask_;
  // The face as built, at 96 dpi.
  std::optional<ui::DpiLayout> layout_;
};

}  // namespace telvora
