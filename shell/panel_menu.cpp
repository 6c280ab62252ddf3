/*
 * Builds popup menus from the present state of playback, hot keys and player following, and ties
 * each entry to a call on one of them or to a callback set from outside. Ticks and greying are
 * fixed while a menu is built, so each showing builds a fresh one. BuildPlayers serves both the
 * full menu, as a submenu, and ShowPlayers, which shows it alone. Show also notes its owner window
 * while the menu is up, for the settings entry to pass on.
 */
#include "shell/panel_menu.h"

#include "follow/player_follower.h"
#include "hotkeys/hotkey_bridge.h"
#include "playback/playback.h"
#include "script/code_pages.h"
#include "ui/application.h"
#include "ui/form.h"

namespace telvora {

PanelMenu::PanelMenu(ui::Application& app, Playback& playback, HotkeyBridge& hotkeys,
                     follow::PlayerFollower& follower)
    : app_(app), playback_(playback), hotkeys_(hotkeys), follower_(follower) {}

ui::PopupMenu PanelMenu::BuildPlayers() {
  using follow::FollowChoice;
  ui::PopupMenu players;
  // Read only while building: the handlers capture no part of it and hand the follower a new
  // choice instead.
  const FollowChoice& choice = follower_.choice();
  players.Add(kOwnClockEntry, [this] { follower_.Choose(FollowChoice{}); },
              {choice.kind == FollowChoice::Kind::kOff, true});
  players.Add(kAutomaticEntry,
              [this] {
                FollowChoice automatic;
                automatic.kind = FollowChoice::Kind::kAuto;
                follower_.Choose(automatic);
              },
              {choice.kind == FollowChoice::Kind::kAuto, true});
  const std::vector<follow::PlayerInfo> found = follower_.Players();
  if (!found.empty()) players.AddSeparator();
  for (const follow::PlayerInfo& player : found) {
    // Under Automatic, the player being followed is ticked as well as the Automatic entry; under
    // the own clock no player is. followed() can be empty, so it is tested before its id is read.
    const bool followed = choice.kind != FollowChoice::Kind::kOff && follower_.followed() &&
                          follower_.followed()->id == player.id;
    // The id is copied because `player` belongs to the local list, which is gone once this
    // returns.
    players.Add(player.name,
                [this, id = player.id] {
                  FollowChoice one;
                  one.kind = FollowChoice::Kind::kPlayer;
                  one.player_id = id;
                  follower_.Choose(one);
                },
                {followed, true});
  }
  return players;
}

void PanelMenu::ShowPlayers(const ui::Form& panel) {
  const ui::Rect bounds = panel.bounds();
  // Right-aligned by fixed offsets: a panel at left 100, top 50 and 400 wide puts the menu at
  // (420, 128).
  BuildPlayers().Show(app_, {bounds.left + bounds.width - 80, bounds.top + 78}, &panel);
}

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
  // Like Open: only while Open is enabled.
  ui::PopupMenu recent;
  // Calling an empty std::function throws, so an unset callback counts as an empty list, which
  // greys the submenu.
  const std::vector<RecentScripts> scripts =
      recent_scripts ? recent_scripts() : std::vector<RecentScripts>{};
  for (const RecentScripts& entry : scripts) {
    // The entry is captured by value, since `scripts` ends with Build().
    recent.Add(RecentLabel(entry), [this, entry] {
      if (open_recent) open_recent(entry);
    }, {false, playback_.flags().open});
  }
  menu.AddSubmenu(kRecentEntry, std::move(recent), !scripts.empty() && playback_.flags().open);

  menu.AddSeparator();
  menu.AddSubmenu(kPlayerEntry, BuildPlayers());
  menu.Add(kHeardItEntry, [this] { playback_.HeardIt(); });
  menu.Add(kUndoHeardItEntry, [this] { playback_.UndoHeardIt(); },
           {false, playback_.can_undo_heard_it()});

  // A second script beside the first, on the same clock.
  menu.AddSeparator();
  const bool second_open = playback_.second().open();
  menu.Add(kSecondScriptEntry, [this] {
    if (OnSecondScriptChosen) OnSecondScriptChosen();
  });
  menu.Add(kTranscriptEntry, [this] {
    if (OnTranscriptChosen) OnTranscriptChosen();
  }, {false, transcript_available && !playback_.script_path().empty()});
  menu.Add(kCloseSecondEntry, [this] { playback_.CloseSecond(); }, {false, second_open});
  // The tick and the handler share this one reading, so choosing a ticked entry goes back to the
  // first script.
  const bool second_active = playback_.active_script() == Playback::Active::kSecond;
  menu.Add(kAdjustSecondEntry,
           [this, second_active] {
             playback_.SetActiveScript(second_active ? Playback::Active::kFirst
                                                     : Playback::Active::kSecond);
           },
           {second_active, second_open});

  menu.AddSeparator();
  // Unlike the entry above, the handler reads the state again when chosen, and flips what it finds
  // then.
  menu.Add(kHotkeysEntry, [this] { hotkeys_.SetEnabled(!hotkeys_.enabled()); },
           {hotkeys_.enabled(), true});
  // shown_on_ is set only by Show, so a menu taken straight from Build() does nothing here.
  menu.Add(kSettingsEntry, [this] {
    if (open_settings && shown_on_ != nullptr) open_settings(*shown_on_);
  }, {false, static_cast<bool>(open_settings)});
  return menu;
}

void PanelMenu::Show(ui::Point at, const ui::Form& owner) {
  const ui::PopupMenu menu = Build();
  shown_on_ = &owner;
  // Holds a reference to the member, not a copy of the pointer, so shown_on_ is cleared even if
  // showing the menu or a handler throws.
  struct Forget {
    const ui::Form*& form;
    ~Forget() { form = nullptr; }
  } forget{shown_on_};
  menu.Show(app_, at, &owner);
}

}  // namespace telvora
