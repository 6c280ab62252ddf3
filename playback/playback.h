#pragma once
// The playback model: the script, the line that shows next, the cue and
// hide timers, the settings and the state of the seven commands. It knows
// no window: everything it shows goes to the cue displays and transport
// views registered, and a failure is thrown as base::Failure for the caller
// to report.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "playback/cue_timing.h"
#include "playback/loaded_script.h"
#include "playback/views.h"
#include "ui/timer.h"

namespace ui {
class Application;
}
namespace script {
struct CodePage;
}

namespace telvora {

// Which commands are enabled: the whole transport state. `Table` writes
// them as the flag table reads, Open, Play, Stop, Pause, Next, Previous,
// Sync, 1 for enabled ("1000000" at start).
struct CommandFlags {
  bool open = true;
  bool play = false;
  bool stop = false;
  bool pause = false;
  bool next = false;
  bool previous = false;
  bool sync = false;

  std::string Table() const;
  friend bool operator==(const CommandFlags&, const CommandFlags&) = default;
};

class Playback {
 public:
  explicit Playback(ui::Application& app);
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // --- Views ------------------------------------------------------------
  // Each view registered gets every call of its kind, in the order they
  // registered; it is removed before it is destroyed.
  void AddCueDisplay(CueDisplay& display) { view_.AddCueDisplay(display); }
  void RemoveCueDisplay(CueDisplay& display) { view_.RemoveCueDisplay(display); }
  void AddTransportView(TransportView& view) { view_.AddTransportView(view); }
  void RemoveTransportView(TransportView& view) { view_.RemoveTransportView(view); }

  // --- The script -------------------------------------------------------
  const LoadedScript& script() const { return script_; }
  // The file the script was read from; empty while none is held.
  const std::string& script_path() const { return script_path_; }
  // Open with the file the user chose, or none when they cancelled: a
  // cancel leaves the held script as it is in memory (the file may have
  // changed or gone since). A file that cannot be read, or that holds no cue
  // the reader can use, is thrown as a failure and the held script stays
  // held. A frame-rate line in the file chosen becomes the frame-rate
  // setting. A file loads only into the stopped state: a run still going
  // is stopped first.
  void Open(const std::optional<std::string>& chosen);
  // Whether Open refuses a file with no cue the reader can use. The program
  // does; a checker that reports on such a file turns it off.
  bool refuse_files_without_cues = true;
  // Reads the held script's file again with its ANSI text in `page` (the
  // user's choice when the system's code page is the wrong one; UTF-8 and
  // UTF-16 text stays as it is). Runs only while Open is enabled and a
  // script is held; a file that cannot be read is thrown as a failure and
  // the held script is kept.
  void ReopenWithCodePage(const script::CodePage& page);

  // --- Transport --------------------------------------------------------
  // Each runs whatever the flags say: callers that must respect a flag
  // check flags() first, or use the Press… forms below.
  void Play();
  void Stop();
  // Pauses, or resumes what the pause held: the timers are switched off and
  // their states kept, then given back as they were (or as a seek or a step
  // made while paused left them).
  void Pause();
  void Next();
  void Previous();
  void Sync();
  const CommandFlags& flags() const { return flags_; }

  // The transport as the user gives it, from the panel or a hot key: runs
  // only while enabled, and shows Play or Pause pressed as the command sets.
  void PressPlay();
  void PressStop();
  void PressPause();
  // Whether Pause holds the run (its button shows pressed).
  bool paused() const { return pause_pressed_; }

  // The line that shows next (signed: a count of lines, not a size).
  int32_t next_cue() const { return next_cue_; }

  // --- Seeking: a drag to a line, 0..seek_max ---------------------------
  // While it lasts the timers wait; the line chosen shows at the end.
  void BeginSeek();
  // Kept within 0..seek_max.
  void SeekTo(int line);
  void EndSeek();
  bool seeking() const { return seeking_; }
  int seek_max() const { return seek_max_; }

  // --- Settings ---------------------------------------------------------
  // Frame rate, hold and delay are kept as the user's text: the timing
  // rules read them (and word their failures) from the text.
  const std::string& frame_rate_text() const { return frame_rate_text_; }
  const std::string& hold_text() const { return hold_text_; }
  const std::string& delay_text() const { return delay_text_; }
  int speed() const { return speed_; }
  // Setting the frame rate refreshes its read-out (and throws when it is not
  // a number); hold and delay are only stored; the speed is kept within
  // kMinSpeed..kMaxSpeed and refreshes its read-out when it changes.
  void SetFrameRateText(std::string text);
  void SetHoldText(std::string text);
  void SetDelayText(std::string text);
  void SetSpeed(int speed);

  void FrameRateUp();
  void FrameRateDown();
  void DelayUp();
  void DelayDown();
  void HoldUp();
  void HoldDown();
  void SpeedUp();
  void SpeedDown();

  // --- Timing -----------------------------------------------------------
  // The rules for timing cues, with the settings as they stand now.
  CueTiming Timing() const;
  // The runs of lines that playing the whole script from the start, with
  // the current settings, skips and reports: the scheduler's own rules.
  std::vector<SkippedRun> RunsSkippedFromStart() const;

  const ui::Timer& cue_timer() const { return cue_timer_; }
  const ui::Timer& hide_timer() const { return hide_timer_; }
  // The hide timer's tick ends the run: the cue on display is the last.
  bool hide_ends_run() const { return hide_ends_run_; }

  static constexpr int kMinSpeed = -10;
  static constexpr int kMaxSpeed = 10;
  static constexpr double kFrameRateStep = 0.05;
  // Lines a tick of the cue timer tries at most while skipping bad ones:
  // a longer run is continued at the next tick, so commands are not held up.
  static constexpr int kLinesTriedPerTick = 20000;

 private:
  // Cue scheduler.
  void ArmFirstCue();
  void ShowNextCue();  // the cue timer's tick
  void HideCue();      // the hide timer's tick
  void StartScan(TimedFrom from, int64_t from_start, int next);
  void StepScan();
  void EndAfterTheLastCue();

  // Paused: started, with Play enabled again.
  bool Paused() const { return !flags_.open && flags_.play; }
  // While paused the timers are off; these are the states Pause gives back.
  // A seek or a step back while paused sets them as it would set the timers.
  void ResumeWithCueAtOnce();
  // Makes the read-outs, the seek bar, next_cue and the Play and Stop flags
  // describe the script held. Only ever run while stopped, as Open is.
  void ShowHeldScript();
  // Previous and Sync, once next_cue is stepped back: the line at next_cue
  // shows at the next tick.
  void StepBackTo();
  void SetNextCue(int32_t next_cue);

  char Separator() const;
  long double FramesPerSecond() const;
  void StepFrameRate(double step);
  void StepTenths(std::string& text, int step, void (TransportView::*show)(const std::string&));

  ui::Application& app_;
  Views view_;
  LoadedScript script_;
  std::string script_path_;
  int32_t next_cue_ = 0;
  CommandFlags flags_;
  bool pause_pressed_ = false;
  struct TimerStates {
    bool cue = false;
    bool hide = false;
  } resume_;

  bool seeking_ = false;
  int seek_max_ = 100;

  std::string frame_rate_text_ = "25";
  std::string hold_text_ = "10";
  std::string delay_text_ = "30";
  int speed_ = 0;

  ui::Timer cue_timer_;
  ui::Timer hide_timer_;
  bool hide_ends_run_ = false;

  // The search for the next cue to show, while it runs over several ticks.
  LineScan scan_;
  bool scanning_ = false;
  int32_t scan_next_cue_ = 0;  // next_cue_ as the search left it
  int64_t scan_elapsed_ms_ = 0;
};

}  // namespace telvora
