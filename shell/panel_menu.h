#pragma once
// The program's menu: a right click on the panel or on the overlay's
// letters. Each entry is built from the state of the moment, so one that
// cannot run now is greyed. New entries go in Build().
#include "ui/geometry.h"
#include "ui/popup_menu.h"

namespace ui {
class Application;
class Form;
}  // namespace ui

namespace telvora {

class HotkeyBridge;
class Playback;

// The entries' words.
inline constexpr const char* kReopenWithEncoding = "Reopen with encoding";
inline constexpr const char* kHotkeysEntry = "Hot keys (Scroll Lock)";

class PanelMenu {
 public:
  PanelMenu(ui::Application& app, Playback& playback, HotkeyBridge& hotkeys);

  // The menu as things stand now.
  ui::PopupMenu Build();
  // Shows it at the screen point `at` and runs what the user chooses.
  void Show(ui::Point at, const ui::Form& owner);

 private:
  ui::Application& app_;
  Playback& playback_;
  HotkeyBridge& hotkeys_;
};

}  // namespace telvora
