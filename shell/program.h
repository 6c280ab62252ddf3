#pragma once
// The program without its platform: the application's title, the four
// windows and the playback model, created in order (the overlay first, so
// it is the main window) and wired together, the event loop, and the
// windows' destruction at the end.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/follow_choice.h"
#include "follow/player_source.h"
#include "shell/recent_scripts.h"
#include "shell/remembered_settings.h"

#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/single_copy.h"

namespace telvora {

class ActionNotice;
class PanelMenu;
class Playback;
class SettingsWindow;
class TForm1;
class TForm2;
class TForm3;
class TSplas;
class TranscriptWindow;
class UiPlaybackHost;
}  // namespace telvora

namespace follow {
class PlayerFollower;
}  // namespace follow

namespace telvora {

class Program {
 public:
  // `script_to_open` (a path from the command line) opens once the splash
  // is gone, as Open would. `player_sources` are the players this platform
  // can follow, `follow_choice` the one followed from the start (our own
  // clock when none). `remembered` is what earlier runs left in the
  // settings file (the cue style, the windows' places, the open dialog's
  // file, the recent scripts, the sync settings); the program keeps it up
  // to date on each change and at the end. Without it nothing is
  // remembered.
  Program(ui::Application& app, ui::Bitmap splash_picture,
          std::optional<std::string> script_to_open = std::nullopt,
          std::vector<std::unique_ptr<follow::PlayerSource>> player_sources = {},
          std::optional<follow::FollowChoice> follow_choice = std::nullopt,
          std::unique_ptr<RememberedSettings> remembered = nullptr);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs until the program ends; the windows stay until destruction.
  void Run();

  // A later copy's request (see ui::SingleCopy): a script opens as a drop
  // would, once the start-up is through; without a script the panel comes
  // forward.
  void TakeHandOff(const std::string& script_path);
  // --second: a second script that opens after the first, once the
  // start-up is through (a failure is reported as Open reports it).
  void OpenSecondAfterStart(std::string path) { second_to_open_ = std::move(path); }

  TForm2& overlay() const { return *overlay_; }
  TForm1& panel() const { return *panel_; }
  TSplas& splash() const { return *splash_; }
  TForm3& exit_box() const { return *exit_box_; }
  Playback& playback() const { return *playback_; }
  ActionNotice& action_notice() const { return *notice_; }
  PanelMenu& menu() const { return *menu_; }
  // The transcript window, once opened; null before.
  TranscriptWindow* transcript() const { return transcript_.get(); }
  follow::PlayerFollower& follower() const { return *follower_; }
  // What is remembered; null when nothing is.
  RememberedSettings* remembered() const { return remembered_.get(); }
  // The settings window, over `owner` (the panel or the overlay).
  void OpenSettings(const ui::Form& owner);
  // A script of the Recent list: opened as Open would, or, when it cannot
  // be read any more, taken off the list with a notice. A pair opens both;
  // a second that cannot be read leaves the first alone, with a notice.
  void OpenRecent(const RecentScripts& entry);

 private:
  void Wire();
  // The panel, the splash and the exit box open on the monitor the overlay
  // is on: one that is elsewhere moves to the centre of that monitor.
  void KeepOnOverlayMonitor(ui::Form& form);
  void ShowPanel();
  // Shows the panel and brings it forward over other programs' windows.
  void BringPanelForward();
  // A file dropped on the panel or the overlay opens while Open is enabled.
  void OpenDropped(const std::string& path);
  // The panel's read-outs of what is followed and of the sync correction.
  void ShowFollowState();
  // A source's notice, in a message box once the start-up is through.
  void TellSourceNotice(const std::string& text);
  // Applies what earlier runs left (before the wiring, so none of it counts
  // as a change).
  void ApplyRemembered();
  // The windows' places now, then the file, if anything changed.
  void RememberPlaces();
  // Writes the file; a failure is told once in a run.
  void SaveRemembered();
  // The notices of the settings file, once, after the start-up.
  void ReportSettingsNotices();
  // A script opened, or the sync settings changed.
  void ScriptShown();
  // The second script opened or closed: the transcript and Recent know.
  void SecondScriptChanged();
  void SyncChanged();
  class RememberingView;

  ui::Application& app_;
  std::unique_ptr<TForm2> overlay_;
  std::unique_ptr<ActionNotice> notice_;
  std::unique_ptr<UiPlaybackHost> host_;
  std::unique_ptr<Playback> playback_;
  std::unique_ptr<TForm1> panel_;
  // After the panel, before the menu: it follows into the model and the
  // panel shows it.
  std::unique_ptr<follow::PlayerFollower> follower_;
  std::unique_ptr<TSplas> splash_;
  std::unique_ptr<TForm3> exit_box_;
  std::unique_ptr<PanelMenu> menu_;
  // Made when first asked for; none where the platform has no list window.
  std::unique_ptr<TranscriptWindow> transcript_;
  std::optional<std::string> script_to_open_;
  std::vector<std::string> source_notices_;  // waiting for the start-up
  std::optional<std::string> settings_path_;
  std::optional<std::string> second_to_open_;
  std::unique_ptr<RememberedSettings> remembered_;
  std::unique_ptr<SettingsWindow> settings_window_;
  std::unique_ptr<RememberingView> remembering_view_;
  follow::FollowChoice remembered_follow_;
  bool save_failure_told_ = false;
  bool placed_ = false;
};

// Right after the command line is read: true when a copy of the program
// already runs in this session and has taken `script` (or, without one, was
// brought forward); this copy then ends. Raises base::Failure when that copy
// does not answer.
bool HandedToRunningCopy(ui::SingleCopy& single_copy, const std::optional<std::string>& script);

}  // namespace telvora
