#pragma once
// The playback model: the script, its timeline, the clock it plays on, the
// line that shows next, the settings and the state of the seven commands.
// It knows no window: everything it shows goes to the cue displays and
// transport views registered, a run of skipped lines is told to
// OnSkippedLines, and a failure of a command is thrown as base::Failure for
// the caller to report.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playback/adjusted_clock.h"
#include "playback/cue_timing.h"
#include "playback/line_scan.h"
#include "playback/loaded_script.h"
#include "playback/own_clock.h"
#include "playback/playback_host.h"
#include "playback/player_transport.h"
#include "playback/second_script.h"
#include "playback/sync_fit.h"
#include "playback/timeline.h"
#include "playback/views.h"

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
  explicit Playback(PlaybackHost& host);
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

  // --- The second script -----------------------------------------------
  // Shown beside the first on the same clock, each cue while due. Opening,
  // playing or stopping the first keeps it; only CloseSecond lets it go. A
  // file that fails is thrown as the first's Open throws, and the first
  // plays on.
  void OpenSecond(const std::string& path);
  void CloseSecond();
  const SecondScript& second() const { return second_; }
  // Which script Sync and the delay arrows adjust. The second is adjusted by
  // its own offset; with none open the first is adjusted.
  enum class Active { kFirst, kSecond };
  void SetActiveScript(Active active) { active_ = active; }
  Active active_script() const { return second_.open() ? active_ : Active::kFirst; }
  // Told after every change of the second's offset.
  std::function<void()> OnSecondOffsetChanged;
  // Told once a second script is opened (or replaced) and once it is closed.
  std::function<void()> OnSecondScriptChanged;

  // Goes to the first script's entry `line` (the transcript's choice): our
  // own clock jumps to it (Play first when stopped); a followed player is
  // asked to seek there, and where it cannot seek the offset moves so that
  // the line is due now.
  void GoToLine(int line);
  // The same for the second script's entry, while following; on our own
  // clock the first script's clock is the one that moves, so the caller
  // goes to a line of the first.
  void GoToSecondLine(int line);

  // --- Transport --------------------------------------------------------
  // Each runs whatever the flags say: callers that must respect a flag
  // check flags() first, or use the Press… forms below.
  void Play();
  void Stop();
  // Pauses the clock, or lets it run on from where it stood (or from where a
  // seek or a step made while paused moved it).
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
  // The first script's line on display, if any.
  std::optional<int32_t> shown_line() const;

  // --- Seeking: a drag to a line, 0..seek_max ---------------------------
  // While it lasts nothing changes on screen; the line chosen shows at the end.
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
  // a number); hold and delay refresh theirs when they change; the speed is kept within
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

  // --- Following a player ---------------------------------------------
  // The film's position comes from `clock` (a followed player's) instead of
  // our own: the cue due at that position shows without Play, every cue
  // timed from the film's start (no idle wait, no speed), and nothing ends
  // by itself. Play, Pause, Stop, the seek bar's release, Next and Previous
  // go to `player_transport`; Sync and the delay arrows move the offset. A
  // run on our own clock is stopped first. Calling it again swaps the clock.
  void Follow(Clock& clock);
  // Back to our own clock, stopped, with the idle banner.
  void StopFollowing();
  bool following() const { return following_; }
  // The followed clock moved other than by running on (a seek, a pause, a
  // resume, a new rate, a player gone): what shows is set afresh.
  void FollowedClockMoved();
  PlayerTransport* player_transport = nullptr;

  // The sync correction between the clock and the timeline (offset and
  // scale), on our own clock and while following. Open resets it.
  const SyncAdjustment& sync_adjustment() const { return adjusted_clock_.adjustment(); }
  void SetSyncAdjustment(const SyncAdjustment& adjustment);
  // Told after every change of the correction.
  std::function<void()> OnSyncAdjusted;
  // "Heard it": the line on display, or the next one, is due at this
  // instant; a second one at least a minute of the script later sets the
  // rate too. False when nothing plays.
  bool HeardIt();
  // Takes the last "heard it" back; false when there is none.
  bool UndoHeardIt();
  bool can_undo_heard_it() const { return sync_fit_.can_undo(); }
  static constexpr int64_t kOffsetStepMs = 100;

  // --- Timing -----------------------------------------------------------
  // The rules for timing cues, with the settings as they stand now.
  CueTiming Timing() const;
  // The same with every cue timed from the film's start, as while following.
  CueTiming AbsoluteTiming() const { return FollowTiming(); }
  // The second script's timing: on our own clock its cues wait the idle
  // delay after Play as the first's do (no speed); while following, none.
  CueTiming SecondTiming() const;
  // The runs of lines that playing the whole script from the start, with
  // the current settings, skips and reports: the scheduler's own rules.
  std::vector<SkippedRun> RunsSkippedFromStart() const;

  // A run of lines that cannot be played was met: the report's text, told
  // once per run at the moment playing reaches it.
  std::function<void(const std::string& failure)> OnSkippedLines;

  // Whether a change on the timeline is waited for (nothing is while
  // stopped, paused or seeking), and its host time.
  bool change_pending() const { return alarm_->armed(); }
  int64_t change_due_ms() const { return alarm_->due_ms(); }
  // Whether the cue on display has its hide time ahead while playing (the
  // next cue may still replace it first).
  bool hide_pending() const;
  // How many cues have been put on display since the model was made.
  uint64_t cues_shown() const { return cues_shown_; }

  static constexpr int kMinSpeed = -10;
  static constexpr int kMaxSpeed = 10;
  static constexpr double kFrameRateStep = 0.05;

 private:
  // The scheduler: everything due on the timeline up to the clock's
  // position is shown, then one alarm waits for the next change.
  void Advance();
  // The same while following: the cue due at the position, whichever way
  // the position moved.
  void AdvanceFollowing();
  void StartFollowTimeline();
  CueTiming FollowTiming() const;
  void ApplyFollowFlags();
  // The timeline's position and the clock's own (before the correction).
  int64_t TimelinePositionMs();
  int64_t ClockPositionMs();
  // The entry on display at `position_ms`, else the next one.
  std::optional<TimelineEntry> EntryAtOrAfter(int64_t position_ms);
  // Where the followed clock must go for `line` to show.
  std::optional<int64_t> FollowSeekTarget(int line);
  // Asks the followed player to go where `line` shows.
  void SeekPlayerToLine(int line);
  void StepOffset(int64_t step_ms);
  void ArmForNextChange();
  // The second script shows what is due on the clock the first plays on.
  void RefreshSecond();
  void StepSecondOffset(int64_t step_ms);
  std::optional<int64_t> OwnHideMs() const;
  void ShowEntry(const TimelineEntry& entry);
  // Reports every run the chain has met before the entries shown so far.
  void CollectRuns(std::vector<std::string>& reports);
  void Report(const std::vector<std::string>& reports);
  // The line shows 1 ms from now, or 1 ms after the resume when paused.
  void JumpTo(int line);
  // Settings changed while playing: the cue waited for keeps its time, the
  // chain after it follows the new settings.
  void Retime();
  bool Holding() const { return Paused() || seek_held_; }
  bool Stopped() const { return flags_.open; }

  // Paused: started, with Play enabled again.
  bool Paused() const { return !flags_.open && flags_.play; }
  // Makes the read-outs, the seek bar, next_cue and the Play and Stop flags
  // describe the script held. Only ever run while stopped, as Open is.
  void ShowHeldScript();
  void SetNextCue(int32_t next_cue);
  // Back to the stopped state's timeline: nothing pending.
  void ClearRun();

  char Separator() const;
  long double FramesPerSecond() const;
  void StepFrameRate(double step);
  void StepTenths(std::string& text, int step, void (TransportView::*show)(const std::string&));

  PlaybackHost& host_;
  Views view_;
  LoadedScript script_;
  std::string script_path_;
  int32_t next_cue_ = 0;
  CommandFlags flags_;
  bool pause_pressed_ = false;

  bool seeking_ = false;
  bool seek_held_ = false;  // a drag moved the line: nothing shows until the release
  int seek_max_ = 100;

  std::string frame_rate_text_ = "25";
  std::string hold_text_ = "10";
  std::string delay_text_ = "30";
  int speed_ = 0;

  OwnClock own_clock_;
  // Our own clock or the followed one, seen through the sync correction.
  AdjustedClock adjusted_clock_{own_clock_};
  Clock* clock_ = &adjusted_clock_;
  bool following_ = false;
  std::optional<size_t> shown_entry_;  // while following: the entry on display
  size_t follow_runs_reported_ = 0;
  SyncFit sync_fit_;
  // Built as far as it is looked at, also by the read-only accessors.
  mutable Timeline timeline_;
  std::unique_ptr<Alarm> alarm_;
  // Where the scheduler stands on the timeline.
  size_t next_entry_ = 0;       // the next entry to show
  size_t next_run_ = 0;         // the next run to report
  bool start_pending_ = false;  // the timeline's start is still ahead
  bool start_blanks_ = false;   // a jump's start blanks the display
  bool start_is_play_ = false;  // Play's start: nothing to play stops at once
  int start_line_ = 0;
  std::optional<int64_t> end_ms_;  // a start on nothing ends the run then
  bool cue_visible_ = false;       // the entry shown is on display
  int64_t shown_hide_ms_ = 0;      // its hide time on the film axis
  bool hide_cancelled_ = false;    // a jump took its hide away
  uint64_t cues_shown_ = 0;
  bool jumped_to_end_ = false;  // the last jump was to the end of the script
  SecondScript second_{host_, view_};
  Active active_ = Active::kFirst;
};

}  // namespace telvora
