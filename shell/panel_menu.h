#pragma once
// The program's menu: a right click on the panel or on the overlay's
// letters. Each entry is built from the state of the moment, so one that
// cannot run now is greyed. New entries go in Build().
#include <functional>
#include <string>
#include <vector>

#include "shell/recent_scripts.h"
#include "ui/geometry.h"
#include "ui/popup_menu.h"

namespace ui {
class Application;
class Form;
}  // namespace ui

namespace follow {
class PlayerFollower;
}  // namespace follow

namespace telvora {

class HotkeyBridge;
class Playback;

// The entries' words.
inline constexpr const char* kReopenWithEncoding = "Reopen with encoding";
inline constexpr const char* kHotkeysEntry = "Hot keys (Scroll Lock)";
inline constexpr const char* kPlayerEntry = "Player";
inline constexpr const char* kOwnClockEntry = "Own clock";
inline constexpr const char* kAutomaticEntry = "Automatic";
inline constexpr const char* kHeardItEntry = "Heard it (Insert)";
inline constexpr const char* kUndoHeardItEntry = "Undo heard it";
inline constexpr const char* kSecondScriptEntry = "Second script\xE2\x80\xA6";
inline constexpr const char* kCloseSecondEntry = "Close second script";
inline constexpr const char* kTranscriptEntry = "Transcript";
inline constexpr const char* kAdjustSecondEntry = "Sync and delay move the second script";
inline constexpr const char* kRecentEntry = "Recent";
inline constexpr const char* kSettingsEntry = "Settings\u2026";

class PanelMenu {
 public:
  PanelMenu(ui::Application& app, Playback& playback, HotkeyBridge& hotkeys,
            follow::PlayerFollower& follower);

  // The menu as things stand now.
  ui::PopupMenu Build();
  // The players to choose from: our own clock, Automatic, each one found.
  ui::PopupMenu BuildPlayers();
  // "Second script…": the program asks for the file.
  std::function<void()> OnSecondScriptChosen;
  // "Transcript": offered while a script is held, where the platform can show it.
  std::function<void()> OnTranscriptChosen;
  bool transcript_available = false;

  // Shows it at the screen point `at` and runs what the user chooses.
  void Show(ui::Point at, const ui::Form& owner);
  // The players alone, under the panel's "Player" control.
  void ShowPlayers(const ui::Form& panel);

  // What the program adds: the recent scripts (newest first), opening one,
  // and the settings window (over the window the menu was shown on).
  std::function<std::vector<RecentScripts>()> recent_scripts;
  std::function<void(const RecentScripts& entry)> open_recent;
  std::function<void(const ui::Form& owner)> open_settings;

 private:
  ui::Application& app_;
  Playback& playback_;
  HotkeyBridge& hotkeys_;
  follow::PlayerFollower& follower_;
  // The window the menu is shown on, while it is.
  const ui::Form* shown_on_ = nullptr;
};

}  // namespace telvora
