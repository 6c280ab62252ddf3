#pragma once
// What the program remembers from one run to the next, in the settings
// file: the cue style ([cues]), the overlay's place for each layout of
// monitors, the panel's place, the open dialog's last file, the ten most
// recent scripts, the player followed and, when the user asks for it, the
// frame rate, hold and delay. Read once at the start (a bad value reads as
// its default, with one notice naming its key), written whole on each
// change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "follow/follow_choice.h"
#include "overlay/cue_style.h"
#include "settings/ini_document.h"
#include "shell/recent_scripts.h"
#include "ui/geometry.h"

namespace telvora {

namespace remembered_keys {
// [placement]: one key per layout of monitors, "x,y,w,h" of the overlay.
inline constexpr std::string_view kPlacementSection = "placement";
// [panel] position = x,y
inline constexpr std::string_view kPanelSection = "panel";
inline constexpr std::string_view kPanelPosition = "position";
// [open] last_file = the open dialog's last choice (its folder with it)
inline constexpr std::string_view kOpenSection = "open";
inline constexpr std::string_view kLastFile = "last_file";
// [recent] 1 = newest … 10 = oldest; "1 second" = the second script open
// with 1, if any (a file without these keys reads as before)
inline constexpr std::string_view kRecentSection = "recent";
inline constexpr std::string_view kRecentSecondSuffix = " second";
// [follow] choice = --follow's form
inline constexpr std::string_view kFollowSection = "follow";
inline constexpr std::string_view kFollowChoice = "choice";
// [second] below = true/false: the second script's cue under the first's
inline constexpr std::string_view kSecondSection = "second";
inline constexpr std::string_view kSecondBelow = "below";
// [sync] remember = true/false; frame_rate, hold, delay as the panel has them
inline constexpr std::string_view kSyncSection = "sync";
inline constexpr std::string_view kRememberSync = "remember";
inline constexpr std::string_view kFrameRate = "frame_rate";
inline constexpr std::string_view kHold = "hold";
inline constexpr std::string_view kDelay = "delay";
}  // namespace remembered_keys

inline constexpr size_t kRecentScriptsKept = 10;

// The layout's key: each monitor as "left,top,widthxheight", the primary
// first, joined by ';' ("0,0,1920x1080;1920,0,1280x1024").
std::string MonitorLayoutKey(const std::vector<ui::Rect>& monitors);

// The frame rate ('.' as its separator), hold and delay (tenths of a
// second) as the panel's read-outs hold them; an empty one (missing or bad
// in the file) starts as usual.
struct SyncSettings {
  std::string frame_rate;
  std::string hold;
  std::string delay;
  friend bool operator==(const SyncSettings&, const SyncSettings&) = default;
};

class RememberedSettings {
 public:
  // Never fails: a missing file is the defaults, a broken one is set aside
  // (with a notice) and the defaults are used.
  explicit RememberedSettings(std::string path);

  const std::string& path() const { return path_; }
  // What the user is told once: the file set aside, the bad values.
  const settings::Notices& notices() const { return notices_; }

  const CueStyle& cue_style() const { return cue_style_; }
  void SetCueStyle(const CueStyle& style);

  // The overlay's place for this layout of monitors, if one is kept; one
  // whose middle is on no monitor is moved onto the primary.
  std::optional<ui::Rect> OverlayPlacement(const std::vector<ui::Rect>& monitors) const;
  void SetOverlayPlacement(const std::vector<ui::Rect>& monitors, ui::Rect bounds);

  const std::optional<ui::Point>& panel_position() const { return panel_position_; }
  void SetPanelPosition(ui::Point at);

  const std::string& last_open_file() const { return last_open_file_; }
  void SetLastOpenFile(const std::string& path);

  // Newest first, each first script once, at most kRecentScriptsKept.
  const std::vector<RecentScripts>& recent() const { return recent_; }
  // The first scripts alone, in the same order.
  std::vector<std::string> recent_scripts() const;
  // `second` empty: the first was open alone. An entry of the same first
  // script goes, whatever second it had.
  void AddRecentScript(const std::string& path, const std::string& second = {});
  // The entry of this first script; false when it was not in the list.
  bool RemoveRecentScript(const std::string& path);

  const std::optional<follow::FollowChoice>& follow_choice() const { return follow_choice_; }
  void SetFollowChoice(const follow::FollowChoice& choice);

  bool second_below() const { return second_below_; }
  void SetSecondBelow(bool below);

  bool remember_sync() const { return remember_sync_; }
  void SetRememberSync(bool remember);
  // The sync settings to start with: only when they are remembered.
  std::optional<SyncSettings> sync() const;
  // Kept only while they are remembered.
  void SetSync(const SyncSettings& sync);

  // Writes the file when anything changed since it was read or last
  // written. Raises base::Failure when it cannot be written (it is tried
  // again on the next change); nothing when a broken file could not be set
  // aside (writing would lose it).
  void Save();
  bool unsaved() const { return unsaved_; }

 private:
  void Read();
  void Set(std::string_view section, std::string_view key, const std::string& value);

  std::string path_;
  settings::IniDocument document_;
  settings::Notices notices_;
  bool writable_ = true;
  bool unsaved_ = false;
  CueStyle cue_style_;
  std::optional<ui::Point> panel_position_;
  std::string last_open_file_;
  void WriteRecent();

  std::vector<RecentScripts> recent_;
  std::optional<follow::FollowChoice> follow_choice_;
  bool second_below_ = false;
  bool remember_sync_ = false;
  std::optional<SyncSettings> sync_;
};

}  // namespace telvora
