#include "shell/panel_menu.h"

#include "hotkeys/hotkey_bridge.h"
#include "playback/playback.h"
#include "script/code_pages.h"
#include "ui/application.h"

namespace telvora {

PanelMenu::PanelMenu(ui::Application& app, Playback& playback, HotkeyBridge& hotkeys)
    : app_(app), playback_(playback), hotkeys_(hotkeys) {}

ui::PopupMenu PanelMenu::Build() {
  ui::PopupMenu menu;

  // Reading the held file again, as Open would: only while Open is enabled.
  const bool can_reopen = playback_.flags().open && !playback_.script_path().empty();
  ui::PopupMenu code_pages;
  for (const script::CodePage& page : script::AllCodePages()) {
    const script::CodePage* chosen = &page;  // a table of the reader, there for good
    code_pages.Add(page.name, [this, chosen] { playback_.ReopenWithCodePage(*chosen); },
                   {false, can_reopen});
  }
  menu.AddSubmenu(kReopenWithEncoding, std::move(code_pages), can_reopen);

  menu.AddSeparator();
  menu.Add(kHotkeysEntry, [this] { hotkeys_.SetEnabled(!hotkeys_.enabled()); },
           {hotkeys_.enabled(), true});
  return menu;
}

void PanelMenu::Show(ui::Point at, const ui::Form& owner) {
  const ui::PopupMenu menu = Build();
  menu.Show(app_, at, &owner);
}

}  // namespace telvora
