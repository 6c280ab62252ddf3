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
#include "shell/splas.h"
#include "shell/ui_playback_host.h"
#include "ui/backend.h"
#include "ui/monitors.h"

namespace telvora {

Program::Program(ui::Application& app, ui::Bitmap splash_picture,
                 std::optional<std::string> script_to_open,
                 std::vector<std::unique_ptr<follow::PlayerSource>> player_sources,
                 std::optional<follow::FollowChoice> follow_choice,
                 std::optional<std::string> settings_path)
    : app_(app),
      script_to_open_(std::move(script_to_open)),
      settings_path_(std::move(settings_path)) {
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
  Wire();
  if (follow_choice) follower_->Choose(*follow_choice);
  ShowFollowState();
}

void Program::Wire() {
  // Start-up: the splash, modal, on the overlay's first activation; once the
  // overlay is placed, the panel with the idle banner.
  overlay_->OnFirstActivation = [this] {
    KeepOnOverlayMonitor(*splash_);
    splash_->ShowModal();
  };
  overlay_->OnPlaced = [this] {
    placed_ = true;
    panel_->ResetCueCopy();
    ShowPanel();
    for (const std::string& text : std::exchange(source_notices_, {})) TellSourceNotice(text);
    if (script_to_open_) {
      const std::string path = std::exchange(script_to_open_, std::nullopt).value();
      // A failure is reported as Open reports it; the start-up goes on.
      app_.Dispatch([&] { playback_->Open(path); });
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
  };
  // Following a player: the panel says what is followed, the overlay what
  // just changed (the panel is often behind a full-screen player).
  follower_->OnStateChanged = [this] { ShowFollowState(); };
  follower_->OnNotice = [this](const std::string& text) { notice_->Show(text); };
  follower_->OnSourceNotice = [this](const std::string& text) { TellSourceNotice(text); };
  playback_->OnSyncAdjusted = [this] { ShowFollowState(); };
  panel_->OnPlayerClicked = [this] { menu_->ShowPlayers(*panel_); };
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
  follower_->OnStateChanged = nullptr;
  follower_->OnNotice = nullptr;
  follower_->OnSourceNotice = nullptr;
  playback_->OnSyncAdjusted = nullptr;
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

void Program::Run() { app_.Run(); }

bool HandedToRunningCopy(ui::SingleCopy& single_copy, const std::optional<std::string>& script) {
  return single_copy.HandToRunningCopy(script.value_or(std::string()));
}

}  // namespace telvora
