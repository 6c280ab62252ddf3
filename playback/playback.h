#pragma once
// Subtitle playback: the cue scheduler, the transport commands, the seek bar
// and the settings. State lives in the panel's components (numbers as text
// in hidden fields, the playback state as the enabled flags of hidden
// buttons); this class holds references to them and the handlers that act
// on them. It reaches the screen only through those components.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "playback/cue_timing.h"
#include "playback/line_store.h"
#include "ui/geometry.h"

namespace ui {
class Application;
class CommandButton;
class Form;
class Image;
class Label;
class OpenDialog;
class ProgressBar;
class TextField;
class Timer;
class TrackBar;
}  // namespace ui

namespace telvora {

struct PlaybackControls {
  ui::Application& app;
  LineStore& Memo1;
  ui::Timer& Timer1;  // cue timer
  ui::Timer& Timer2;  // hide timer
  ui::Timer& Timer3;  // repeat of the frame-rate arrows
  ui::CommandButton& Button1;       // Open
  ui::CommandButton& SpeedButton1;  // Play
  ui::CommandButton& SpeedButton2;  // Stop
  ui::CommandButton& SpeedButton3;  // Pause
  ui::CommandButton& SpeedButton4;  // Next
  ui::CommandButton& SpeedButton5;  // Previous
  ui::CommandButton& SpeedButton8;  // Sync
  ui::CommandButton& SpeedUp;
  ui::CommandButton& SpeedDown;
  ui::TextField& Edit1;
  ui::TextField& FPS;
  ui::TextField& Mantener;
  ui::TextField& Offset;
  ui::TrackBar& Accel1;
  ui::ProgressBar& ProgressBar1;
  ui::OpenDialog& OpenDialog1;
  ui::Label& archivo;
  ui::Label& SubtituloLbL;
  ui::Label& SubActualLbL;
  ui::Label& SubTotales;
  ui::Label& AcelLbl;
  ui::Label& FPSLbL;
  ui::Label& Label11;  // hold read-out
  ui::Label& Label12;  // delay read-out
  ui::Label& Label13;  // font size read-out
  ui::Image& Play1;    // pressed Play picture
  ui::Image& FPSUp1;   // pressed frame-rate pictures
  ui::Image& FPSDw1;
  // The overlay window and its three cue labels, back to front.
  ui::Form& overlay;
  ui::Label& Label3;
  ui::Label& Label1;
  ui::Label& Label2;
};

class Playback {
 public:
  explicit Playback(const PlaybackControls& controls);

  // Signed index of the next script line to show.
  int32_t NextCue = 0;
  bool SeekDragging = false;

  // Cue scheduler.
  void ArmFirstCue();
  void Timer1Timer();  // shows the next cue
  void Timer2Timer();  // hides the cue on display

  // Transport commands (click actions of the hidden buttons).
  void Button1Click();       // Open
  void SpeedButton1Click();  // Play
  void SpeedButton2Click();  // Stop
  void SpeedButton3Click();  // Pause
  void SpeedButton4Click();  // Next
  void SpeedButton5Click();  // Previous
  void SpeedButton8Click();  // Sync

  // Seek bar; x, y relative to the bar.
  void ProgressBar1MouseDown();
  void ProgressBar1MouseMove(ui::Point at);
  void ProgressBar1MouseUp();

  // Settings.
  void SpeedUpClick();
  void SpeedDownClick();
  void FPSChange();
  void Timer3Timer();
  void FPSUpMouseDown();
  void FPSDownMouseDown();
  void FPSArrowMouseUp();
  void DelayUpMouseDown();
  void DelayDownMouseDown();
  void HoldUpMouseDown();
  void HoldDownMouseDown();
  void AcelUpMouseDown();
  void AcelDownMouseDown();
  void Accel1Change();
  void FontUpMouseDown();
  void FontDownMouseDown();

  // Wires the components' events to the handlers above.
  void Connect();

  // The rules for timing cues, with the settings as they stand now.
  CueTiming Timing() const;
  // The runs of lines that playing the whole script from the start, with
  // the current settings, skips and reports: the scheduler's own rules.
  std::vector<SkippedRun> RunsSkippedFromStart() const;

  // Lines a tick of the cue timer tries at most while skipping bad ones:
  // a longer run is continued at the next tick, so commands are not held up.
  static constexpr int kLinesTriedPerTick = 20000;

  // Observers for tools and tests: a cue has just been put on display, or
  // the display has just been blanked by the hide timer.
  std::function<void()> OnCueShown;
  std::function<void()> OnCueHidden;

 private:
  // After an Open that loaded nothing: loads the script named in Edit1 again
  // (the file as it now is), or holds none when that fails too.
  void ReloadHeldScript();
  // Makes the read-outs, the seek bar, NextCue and the Play and Stop flags
  // describe the script held (Edit1's file, or none when Edit1 is empty).
  // Only ever run while stopped, as Open is.
  void ShowHeldScript();
  // Previous and Sync, once NextCue is stepped back: the line at NextCue
  // shows at the next tick.
  void StepBackTo();
  char Separator() const;
  long double FramesPerSecond() const;
  void StartScan(TimedFrom from, int32_t from_start, int next);
  void StepScan();
  void EndAfterTheLastCue();
  void SetOverlayText(const std::string& text);
  void SetOverlayVisible(bool visible);
  void StepFramesPerSecond(double step);
  void StepField(ui::TextField& field, ui::Label& readout, int step);
  void StepFontSize(int step);

  PlaybackControls c_;
  // The search for the next cue to show, while it runs over several ticks.
  LineScan scan_;
  bool scanning_ = false;
  int32_t scan_next_cue_ = 0;  // NextCue as the search left it
  int64_t scan_elapsed_ms_ = 0;
};

}  // namespace telvora
