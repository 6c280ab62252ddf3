#include "shell/program.h"

#include <utility>
#include <vector>

#include "follow/player_follower.h"
#include "overlay/action_notice.h"
#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/idle_banner.h"
#include "playback/playback.h"
#include "shell/form3.h"
#include "shell/panel_menu.h"
#include "shell/remembered_settings.h"
#include "shell/settings_window.h"
#include "shell/splas.h"
#include "shell/transcript_window.h"
#include "shell/ui_playback_host.h"
#include "ui/backend.h"
#include "ui/monitors.h"
#include "ui/open_dialog.h"

#include <exception>

#include "base/failure.h"
#include "playback/transport_view.h"

namespace telvora {

// Hears from the model what is worth remembering: a script opened, the sync
// settings changed.
class Program::RememberingView : public TransportView {
 public:
  explicit RememberingView(Program& program) : program_(program) {}
  void ShowScript(const std::string&, int) override { program_.ScriptShown(); }
  void ShowSeekRange(int, bool) override {}
  void ShowPosition(int) override {}
  void ShowFrameRate(const std::string&) override { program_.SyncChanged(); }
  void ShowHold(const std::string&) override { program_.SyncChanged(); }
  void ShowDelay(const std::string&) override { program_.SyncChanged(); }
  void ShowSpeed(int) override {}
  void ShowPlayPressed(bool) override {}
  void ShowPausePressed(bool) override {}

 private:
  Program& program_;
};

Program::Program(ui::Application& app, ui::Bitmap splash_picture,
                 std::optional<std::string> script_to_open,
                 std::vector<std::unique_ptr<follow::PlayerSource>> player_sources,
                 std::optional<follow::FollowChoice> follow_choice,
                 std::unique_ptr<RememberedSettings> remembered)
    : app_(app),
      script_to_open_(std::move(script_to_open)),
      remembered_(std::move(remembered)) {
  app_.SetTitle("Telvora");
  overlay_ = std::make_unique<TForm2>(app_);
  overlay_->SetCueText(kIdleBanner);
  notice_ = std::make_unique<ActionNotice>(*overlay_);
  host_ = std::make_unique<UiPlaybackHost>(app_);
  playback_ = std::make_unique<Playback>(*host_);
  // The panel is the transport view and registers itself, its copy of the
  // cue first: the overlay's letters follow it.
  panel_ = std::make_unique<TForm1>(app_, *playback_);
  playback_->AddCueDisplay(*overlay_);
  panel_->ShowFontSize(overlay_->cue_style().font_size_pt);
  follower_ =
      std::make_unique<follow::PlayerFollower>(*host_, *playback_, std::move(player_sources));
  splash_ = std::make_unique<TSplas>(app_, std::move(splash_picture));
  exit_box_ = std::make_unique<TForm3>(app_);
  menu_ = std::make_unique<PanelMenu>(app_, *playback_, panel_->hotkeys, *follower_);
  settings_window_ = std::make_unique<SettingsWindow>(app_, *overlay_);
  ApplyRemembered();
  Wire();
  // The choice the program starts with is no change to remember.
  remembered_follow_ = follow_choice.value_or(follower_->choice());
  if (follow_choice) follower_->Choose(*follow_choice);
  ShowFollowState();
}

void Program::ApplyRemembered() {
  if (!remembered_) return;
  overlay_->SetCueStyle(remembered_->cue_style());
  overlay_->SetSecondCueBelow(remembered_->second_below());
  panel_->ShowFontSize(overlay_->cue_style().font_size_pt);
  panel_->SetOpenDialogFile(remembered_->last_open_file());
  if (const std::optional<SyncSettings> sync = remembered_->sync()) {
    if (!sync->frame_rate.empty()) {
      std::string rate = sync->frame_rate;
      for (char& c : rate) {
        if (c == '.') c = app_.DecimalSeparator();
      }
      // A rate the model refuses leaves the usual one.
      app_.RunHandler([&] { playback_->SetFrameRateText(rate); });
    }
    if (!sync->hold.empty()) playback_->SetHoldText(sync->hold);
    if (!sync->delay.empty()) playback_->SetDelayText(sync->delay);
  }
  remembering_view_ = std::make_unique<RememberingView>(*this);
  playback_->AddTransportView(*remembering_view_);
}

void Program::SaveRemembered() {
  if (!remembered_) return;
  try {
    remembered_->Save();
  } catch (const std::exception& failure) {
    // Tried again on the next change; the user hears of it once.
    if (save_failure_told_) return;
    save_failure_told_ = true;
    notice_->Show(std::string("Settings not saved: ") + failure.what());
  }
}

void Program::RememberPlaces() {
  if (!remembered_ || !placed_) return;
  remembered_->SetOverlayPlacement(app_.backend().Monitors(), overlay_->bounds());
  const ui::Rect panel = panel_->bounds();
  remembered_->SetPanelPosition({panel.left, panel.top});
  SaveRemembered();
}

void Program::ReportSettingsNotices() {
  if (!remembered_ || remembered_->notices().empty()) return;
  std::string text;
  for (const std::string& notice : remembered_->notices()) text += (text.empty() ? "" : "\n") + notice;
  const ui::Application::ModalScope modal(app_);
  app_.backend().ShowMessageBox({text, "Settings", ui::MessageIcon::kNone, panel_.get()});
}

void Program::ScriptShown() {
  if (!remembered_ || playback_->script_path().empty()) return;
  remembered_->AddRecentScript(playback_->script_path(), playback_->second().path());
  remembered_->SetLastOpenFile(panel_->open_dialog().file_name);
  SaveRemembered();
}

void Program::SyncChanged() {
  if (!remembered_ || !remembered_->remember_sync()) return;
  remembered_->SetSync(
      {playback_->frame_rate_text(), playback_->hold_text(), playback_->delay_text()});
  SaveRemembered();
}

void Program::OpenSettings(const ui::Form& owner) {
  const bool remember_sync = remembered_ && remembered_->remember_sync();
  const std::optional<ui::SettingsFields> accepted = settings_window_->Run(remember_sync, &owner);
  if (!accepted || !remembered_) return;
  // The style itself is remembered as any change of it is.
  remembered_->SetRememberSync(accepted->remember_sync);
  remembered_->SetSecondBelow(accepted->second_below);
  SyncChanged();
  SaveRemembered();
}

void Program::OpenRecent(const RecentScripts& entry) {
  if (!playback_->flags().open) return;
  std::string why;
  if (!app_.backend().ReadFileDenyWrite(entry.first, &why)) {
    if (remembered_ && remembered_->RemoveRecentScript(entry.first)) SaveRemembered();
    notice_->Show(entry.first + " cannot be read (" + why + "); taken off the Recent list");
    return;
  }
  playback_->Open(entry.first);
  if (entry.second.empty()) return;
  if (!app_.backend().ReadFileDenyWrite(entry.second, &why)) {
    // The first plays alone, and is remembered so.
    if (remembered_) {
      remembered_->AddRecentScript(entry.first, playback_->second().path());
      SaveRemembered();
    }
    notice_->Show(entry.second + " cannot be read (" + why + "); " + entry.first + " opened alone");
    return;
  }
  playback_->OpenSecond(entry.second);
}

void Program::SecondScriptChanged() {
  if (transcript_) transcript_->ScriptsChanged();
  // A second opened with the first: the Recent entry is the pair.
  if (!remembered_ || playback_->script_path().empty() || !playback_->second().open()) return;
  remembered_->AddRecentScript(playback_->script_path(), playback_->second().path());
  SaveRemembered();
}

void Program::Wire() {
  // Start-up: the splash, modal, on the overlay's first activation; once the
  // overlay is placed, the panel with the idle banner.
  overlay_->OnFirstActivation = [this] {
    KeepOnOverlayMonitor(*splash_);
    // Players are looked for once the splash is up (a session bus's
    // connection is not the splash's to wait for), at the latest once it
    // is gone.
    splash_->OnActivate = [this] { follower_->StartSources(); };
    splash_->ShowModal();
  };
  overlay_->OnPlaced = [this] {
    placed_ = true;
    splash_->OnActivate = nullptr;
    follower_->StartSources();
    panel_->ResetCueCopy();
    if (remembered_) {
      const std::vector<ui::Rect> monitors = app_.backend().Monitors();
      if (const std::optional<ui::Rect> place = remembered_->OverlayPlacement(monitors)) {
        overlay_->PlaceAt(*place);
      }
      if (const std::optional<ui::Point> at = remembered_->panel_position()) {
        panel_->SetPosition(at->x, at->y);
      }
    }
    ShowPanel();
    for (const std::string& text : std::exchange(source_notices_, {})) TellSourceNotice(text);
    if (remembered_ && !remembered_->notices().empty()) {
      app_.Dispatch([this] { ReportSettingsNotices(); });
    }
    if (script_to_open_) {
      const std::string path = std::exchange(script_to_open_, std::nullopt).value();
      // A failure is reported as Open reports it; the start-up goes on.
      app_.Dispatch([&] { playback_->Open(path); });
    }
    if (second_to_open_) {
      const std::string path = std::exchange(second_to_open_, std::nullopt).value();
      app_.Dispatch([&] { playback_->OpenSecond(path); });
    }
  };
  // Also when the panel is shown but covered (by a full-screen player).
  overlay_->OnLettersDoubleClicked = [this] { BringPanelForward(); };
  // Closing the overlay ends the program: the exit box first, then the
  // panel is left visible as the run ends.
  overlay_->OnCloseRequested = [this] {
    KeepOnOverlayMonitor(*exit_box_);
    exit_box_->ShowModal();
    ShowPanel();
  };
  panel_->OnExitChosen = [this] {
    KeepOnOverlayMonitor(*exit_box_);
    exit_box_->ShowModal();
    app_.Terminate();
  };
  overlay_->SetFileDropHandler([this](const std::string& path) { OpenDropped(path); });
  panel_->SetFileDropHandler([this](const std::string& path) { OpenDropped(path); });
  // With Shift held, a dropped file is the second script.
  overlay_->OnFileDroppedWithShift = [this](const std::string& path) { playback_->OpenSecond(path); };
  panel_->OnFileDroppedWithShift = overlay_->OnFileDroppedWithShift;
  exit_box_->OnShown = [this] {
    panel_->Hide();
    overlay_->Hide();
    splash_->Hide();
  };
  panel_->OnContextMenu = [this](ui::Point at) { menu_->Show(at, *panel_); };
  overlay_->OnContextMenu = [this](ui::Point at) { menu_->Show(at, *overlay_); };
  // The panel is often behind a full-screen player: what a hot key did shows
  // on the overlay.
  panel_->hotkeys.OnNotice = [this](const std::string& notice) { notice_->Show(notice); };
  // A run of lines that cannot be played is reported as any failure is.
  playback_->OnSkippedLines = [this](const std::string& failure) { app_.ReportFailure(failure); };
  // The panel's font arrows step the overlay's cue style; the panel reads
  // its size out.
  panel_->OnFontStep = [this](int step) { overlay_->StepCueFontSize(step); };
  overlay_->OnCueStyleChanged = [this](const CueStyle& style) {
    panel_->ShowFontSize(style.font_size_pt);
    // The settings window's preview is kept only when it is accepted.
    if (!remembered_ || settings_window_->previewing()) return;
    remembered_->SetCueStyle(style);
    SaveRemembered();
  };
  overlay_->OnDropped = [this] { RememberPlaces(); };
  menu_->recent_scripts = [this] {
    return remembered_ ? remembered_->recent() : std::vector<RecentScripts>{};
  };
  menu_->open_recent = [this](const RecentScripts& entry) { OpenRecent(entry); };
  menu_->open_settings = [this](const ui::Form& owner) { OpenSettings(owner); };
  panel_->OnSettingsChosen = [this] { OpenSettings(*panel_); };
  // Following a player: the panel says what is followed, the overlay what
  // just changed (the panel is often behind a full-screen player).
  follower_->OnStateChanged = [this] {
    ShowFollowState();
    // The user's choice from the panel (not --follow's) is remembered.
    if (!remembered_ || follower_->choice() == remembered_follow_) return;
    remembered_follow_ = follower_->choice();
    remembered_->SetFollowChoice(remembered_follow_);
    SaveRemembered();
  };
  follower_->OnNotice = [this](const std::string& text) { notice_->Show(text); };
  follower_->OnSourceNotice = [this](const std::string& text) { TellSourceNotice(text); };
  playback_->OnSyncAdjusted = [this] { ShowFollowState(); };
  panel_->OnPlayerClicked = [this] { menu_->ShowPlayers(*panel_); };
  // Made at once, so that the menu offers it only where it can show; its
  // list window is made when first opened.
  transcript_ = TranscriptWindow::Create(app_.backend(), *playback_);
  menu_->transcript_available = transcript_ != nullptr;
  menu_->OnTranscriptChosen = [this] {
    if (transcript_) transcript_->Open();
  };
  playback_->OnSecondScriptChanged = [this] { SecondScriptChanged(); };
  menu_->OnSecondScriptChosen = [this] {
    ui::OpenDialog dialog(*panel_, kScriptFilter);
    if (dialog.Execute()) playback_->OpenSecond(dialog.file_name);
  };
}

void Program::TellSourceNotice(const std::string& text) {
  if (!placed_) {
    source_notices_.push_back(text);
    return;
  }
  app_.backend().ShowMessageBox({text, "Telvora", ui::MessageIcon::kNone, panel_.get()});
}

void Program::ShowFollowState() {
  panel_->ShowPlayerState(follower_->StateText());
  const SyncAdjustment& sync = playback_->sync_adjustment();
  const bool shown = playback_->following() || sync != SyncAdjustment{};
  panel_->ShowSyncState(shown ? PanelSyncText(sync) : std::string());
}

// The wiring goes first, so that no window reaches one already gone; the
// members then go in reverse order, the main window last.
Program::~Program() {
  overlay_->OnFirstActivation = nullptr;
  overlay_->OnPlaced = nullptr;
  splash_->OnActivate = nullptr;
  overlay_->OnLettersDoubleClicked = nullptr;
  overlay_->OnCloseRequested = nullptr;
  panel_->OnExitChosen = nullptr;
  exit_box_->OnShown = nullptr;
  panel_->OnContextMenu = nullptr;
  overlay_->OnContextMenu = nullptr;
  panel_->hotkeys.OnNotice = nullptr;
  playback_->OnSkippedLines = nullptr;
  panel_->OnFontStep = nullptr;
  overlay_->OnCueStyleChanged = nullptr;
  overlay_->OnDropped = nullptr;
  menu_->recent_scripts = nullptr;
  menu_->open_recent = nullptr;
  menu_->open_settings = nullptr;
  if (remembering_view_) playback_->RemoveTransportView(*remembering_view_);
  follower_->OnStateChanged = nullptr;
  follower_->OnNotice = nullptr;
  follower_->OnSourceNotice = nullptr;
  playback_->OnSyncAdjusted = nullptr;
  playback_->OnSecondScriptChanged = nullptr;
  panel_->OnPlayerClicked = nullptr;
  overlay_->SetFileDropHandler(nullptr);
  panel_->SetFileDropHandler(nullptr);
  playback_->RemoveCueDisplay(*overlay_);
}

void Program::KeepOnOverlayMonitor(ui::Form& form) {
  const std::vector<ui::Rect> monitors = app_.backend().Monitors();
  const ui::Rect monitor = ui::MonitorOf(monitors, overlay_->bounds());
  form.SetBounds(ui::KeptOnMonitor(monitors, monitor, form.bounds()));
}

void Program::ShowPanel() {
  KeepOnOverlayMonitor(*panel_);
  panel_->Show();
}

void Program::BringPanelForward() {
  KeepOnOverlayMonitor(*panel_);
  panel_->ShowInFront();
}

void Program::OpenDropped(const std::string& path) {
  if (playback_->flags().open) playback_->Open(path);
}

void Program::TakeHandOff(const std::string& script_path) {
  // Closing down: nothing more opens or shows.
  if (app_.terminated() || exit_box_->visible()) return;
  if (!placed_) {
    // Still starting: the latest script waits for the start-up as one from
    // the command line does.
    if (!script_path.empty()) script_to_open_ = script_path;
    return;
  }
  // A failure is reported as Open reports it.
  app_.Dispatch([&] {
    if (script_path.empty()) {
      ShowPanel();
    } else {
      OpenDropped(script_path);
    }
  });
}

void Program::Run() {
  app_.Run();
  // At the end: where the windows were left.
  RememberPlaces();
}

bool HandedToRunningCopy(ui::SingleCopy& single_copy, const std::optional<std::string>& script) {
  return single_copy.HandToRunningCopy(script.value_or(std::string()));
}

}  // namespace telvora
