/*
 * Holds the parsed settings document next to typed copies of its values. The constructor loads the
 * document and Read fills the typed members from it; after that the setters change both, and a
 * setter that leaves the document's contents as they were asks for no write. Overlay placements
 * have no typed member: they are parsed out of the document on each call, under a key built from
 * the monitor layout. Changes stay in memory, marked by unsaved_, until Save is called.
 */
#include "shell/remembered_settings.h"

#include <algorithm>
#include <utility>

#include "overlay/cue_style_settings.h"
#include "settings/settings_file.h"
#include "settings/typed_values.h"
#include "ui/monitors.h"

namespace telvora {

namespace keys = remembered_keys;

namespace {

// Whole numbers separated by `separators` (in order), nothing else.
std::optional<std::vector<int>> Numbers(std::string_view text, std::string_view separators) {
  std::vector<int> numbers;
  size_t at = 0;
  // One pass more than there are separators, as the last number runs to the end of the text. With
  // "," the text "12,5" gives "12" from 0 to 2 and then "5" from 3. A result therefore holds
  // exactly one number more than the separators, which lets the callers index it without checking
  // its size.
  for (size_t i = 0; i <= separators.size(); ++i) {
    const size_t end = i < separators.size() ? text.find(separators[i], at) : text.size();
    if (end == std::string_view::npos) return std::nullopt;
    const std::optional<int64_t> n = settings::ParseWholeNumber(text.substr(at, end - at));
    // The limit keeps the cast to int exact and leaves room for sums such as left plus width.
    if (!n || *n < -1000000 || *n > 1000000) return std::nullopt;
    numbers.push_back(static_cast<int>(*n));
    at = end + 1;
  }
  return numbers;
}

std::optional<ui::Rect> ParseRect(std::string_view text) {
  const std::optional<std::vector<int>> n = Numbers(text, ",,,");
  // Width and height must be above zero, but left and top may be negative, as on a monitor placed
  // left of or above the primary.
  if (!n || (*n)[2] <= 0 || (*n)[3] <= 0) return std::nullopt;
  return ui::Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::string RectText(ui::Rect r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width) +
         "," + std::to_string(r.height);
}

// A positive number with at most one '.' or ',' ("25", "23.976").
std::optional<std::string> FrameRateText(std::string text) {
  bool point = false;
  bool digit = false;
  for (char& c : text) {
    if (c == ',') c = '.';
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Only a digit other than 0 counts, so "0", "0.00" and "." are refused while "0.5" passes. A
      // comma has already been turned into a point by then: "23,976" comes back as "23.976".
      digit = digit || c != '0';
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  return text;
}

// Tenths of a second, 0 or more.
std::optional<std::string> TenthsText(const std::string& text) {
  const std::optional<int64_t> n = settings::ParseWholeNumber(text);
  if (!n || *n < 0 || *n > INT32_MAX) return std::nullopt;
  // Written out afresh from the number rather than returned as it came, so that equal values
  // compare equal as text in Set.
  return std::to_string(*n);
}

}  // namespace

// The order of the monitors is part of the key: the same monitors listed in another order count as
// another layout with its own placement.
std::string MonitorLayoutKey(const std::vector<ui::Rect>& monitors) {
  std::string key;
  for (const ui::Rect& m : monitors) {
    if (!key.empty()) key += ';';
    key += std::to_string(m.left) + "," + std::to_string(m.top) + "," + std::to_string(m.width) +
           "x" + std::to_string(m.height);
  }
  return key;
}

RememberedSettings::RememberedSettings(std::string path) : path_(std::move(path)) {
  settings::LoadedSettings loaded = settings::LoadSettings(path_);
  document_ = std::move(loaded.document);
  notices_ = std::move(loaded.notices);
  writable_ = loaded.writable;
  Read();
}

void RememberedSettings::Read() {
  cue_style_ = ReadCueStyle(document_, notices_);

  settings::SectionReader panel(document_, std::string(keys::kPanelSection), notices_);
  if (const std::optional<std::string> raw = panel.Raw(keys::kPanelPosition)) {
    if (const std::optional<std::vector<int>> n = Numbers(*raw, ",")) {
      panel_position_ = ui::Point{(*n)[0], (*n)[1]};
    } else {
      panel.Reject(keys::kPanelPosition, *raw, "x,y", "the middle of the monitor");
    }
  }

  last_open_file_ = document_.Get(keys::kOpenSection, keys::kLastFile).value_or("");

  // A gap, an empty path or a repeated one is skipped without ending the loop, so later entries
  // still count. With 1 = a, 2 = a and 3 = b the list becomes a, b, and the second script stored
  // with entry 2 is dropped with it. The document keeps its old numbering until WriteRecent next
  // runs.
  for (size_t i = 1; i <= kRecentScriptsKept; ++i) {
    const std::string key = std::to_string(i);
    const std::optional<std::string> path = document_.Get(keys::kRecentSection, key);
    if (!path || path->empty() ||
        std::any_of(recent_.begin(), recent_.end(),
                    [&](const RecentScripts& entry) { return entry.first == *path; })) {
      continue;
    }
    recent_.push_back(
        {*path, document_.Get(keys::kRecentSection, key + std::string(keys::kRecentSecondSuffix))
                    .value_or("")});
  }

  settings::SectionReader follow_section(document_, std::string(keys::kFollowSection), notices_);
  if (const std::optional<std::string> raw = follow_section.Raw(keys::kFollowChoice)) {
    // A refused text leaves the choice empty, so StartingFollowChoice treats it as if none had
    // been remembered.
    follow_choice_ = follow::ParseFollowChoice(*raw);
    if (!follow_choice_) {
      follow_section.Reject(keys::kFollowChoice, *raw,
                            "auto, off, mpris, mpv:PATH, media-session or player:ID", "off");
    }
  }

  settings::SectionReader second(document_, std::string(keys::kSecondSection), notices_);
  second_below_ = second.YesNo(keys::kSecondBelow, false);

  settings::SectionReader sync(document_, std::string(keys::kSyncSection), notices_);
  remember_sync_ = sync.YesNo(keys::kRememberSync, false);
  // While remembering is off the three values are not even checked, so a bad one gives no notice.
  // They stay in the document, and a later Save writes them back with the rest.
  if (!remember_sync_) return;
  SyncSettings kept;
  // A missing or refused value leaves its field empty, and only the refused one gives a notice.
  // One bad key does not affect the other two.
  const auto read = [&](std::string_view key, auto check, std::string_view expected,
                        std::string& into) {
    const std::optional<std::string> raw = sync.Raw(key);
    if (!raw) return;
    if (const std::optional<std::string> value = check(*raw)) {
      into = *value;
    } else {
      sync.Reject(key, *raw, expected, "the usual start");
    }
  };
  read(keys::kFrameRate, FrameRateText, "a number above 0", kept.frame_rate);
  read(keys::kHold, TenthsText, "a whole number of tenths of a second", kept.hold);
  read(keys::kDelay, TenthsText, "a whole number of tenths of a second", kept.delay);
  sync_ = kept;
}

void RememberedSettings::Set(std::string_view section, std::string_view key,
                             const std::string& value) {
  // Get gives an optional, so a missing key differs even from an empty value and is then added.
  if (document_.Get(section, key) == value) return;
  document_.Set(section, key, value);
  unsaved_ = true;
}

void RememberedSettings::SetCueStyle(const CueStyle& style) {
  cue_style_ = style;
  // WriteCueStyle edits the document directly instead of going through Set, so a copy taken
  // beforehand is needed to tell whether anything changed.
  settings::IniDocument before = document_;
  WriteCueStyle(style, document_);
  if (!(before == document_)) unsaved_ = true;
}

std::optional<ui::Rect> RememberedSettings::OverlayPlacement(
    const std::vector<ui::Rect>& monitors) const {
  // Also guards the use of monitors.front() below, which needs at least one monitor.
  if (monitors.empty()) return std::nullopt;
  const std::optional<std::string> raw =
      document_.Get(keys::kPlacementSection, MonitorLayoutKey(monitors));
  if (!raw) return std::nullopt;
  const std::optional<ui::Rect> bounds = ParseRect(*raw);
  if (!bounds) return std::nullopt;
  // Only the middle has to be on a monitor. On a single 1920x1080 monitor at 0,0 the place
  // 1700,100,400,200 has its middle at 1900,200 and is returned unchanged, though 180 pixels of it
  // lie past the right edge.
  if (ui::MonitorAt(monitors, ui::CentreOf(*bounds))) return bounds;
  return ui::KeptOnMonitor(monitors, monitors.front(), *bounds);
}

void RememberedSettings::SetOverlayPlacement(const std::vector<ui::Rect>& monitors,
                                             ui::Rect bounds) {
  if (monitors.empty()) return;
  Set(keys::kPlacementSection, MonitorLayoutKey(monitors), RectText(bounds));
}

void RememberedSettings::SetPanelPosition(ui::Point at) {
  panel_position_ = at;
  Set(keys::kPanelSection, keys::kPanelPosition, std::to_string(at.x) + "," + std::to_string(at.y));
}

void RememberedSettings::SetLastOpenFile(const std::string& path) {
  if (path.empty()) return;
  last_open_file_ = path;
  Set(keys::kOpenSection, keys::kLastFile, path);
}

std::vector<std::string> RememberedSettings::recent_scripts() const {
  std::vector<std::string> firsts;
  for (const RecentScripts& entry : recent_) firsts.push_back(entry.first);
  return firsts;
}

void RememberedSettings::AddRecentScript(const std::string& path, const std::string& second) {
  if (path.empty()) return;
  // Removing the old entry before inserting moves a known script to the front and replaces its
  // second. A new script added to a full list makes eleven entries, and the resize drops the
  // oldest.
  std::erase_if(recent_, [&](const RecentScripts& entry) { return entry.first == path; });
  recent_.insert(recent_.begin(), {path, second});
  if (recent_.size() > kRecentScriptsKept) recent_.resize(kRecentScriptsKept);
  WriteRecent();
}

bool RememberedSettings::RemoveRecentScript(const std::string& path) {
  if (std::erase_if(recent_, [&](const RecentScripts& entry) { return entry.first == path; }) == 0) {
    return false;
  }
  WriteRecent();
  unsaved_ = true;
  return true;
}

void RememberedSettings::WriteRecent() {
  // Visits all ten slots, not just the filled ones, so that slots left over from a longer list are
  // cleared. Removing a from a, b, c writes 1 = b and 2 = c and removes 3.
  for (size_t i = 0; i < kRecentScriptsKept; ++i) {
    const std::string key = std::to_string(i + 1);
    const std::string second_key = key + std::string(keys::kRecentSecondSuffix);
    if (i < recent_.size()) {
      Set(keys::kRecentSection, key, recent_[i].first);
      if (!recent_[i].second.empty()) {
        Set(keys::kRecentSection, second_key, recent_[i].second);
        continue;
      }
    } else if (document_.Remove(keys::kRecentSection, key)) {
      unsaved_ = true;
    }
    // Reached by an unused slot and by an entry without a second script. A second left here by the
    // slot's former entry would otherwise be read back as belonging to the new first script.
    if (document_.Remove(keys::kRecentSection, second_key)) unsaved_ = true;
  }
}

void RememberedSettings::SetFollowChoice(const follow::FollowChoice& choice) {
  follow_choice_ = choice;
  Set(keys::kFollowSection, keys::kFollowChoice, follow::FollowChoiceText(choice));
}

void RememberedSettings::SetSecondBelow(bool below) {
  second_below_ = below;
  Set(keys::kSecondSection, keys::kSecondBelow, below ? "true" : "false");
}

void RememberedSettings::SetRememberSync(bool remember) {
  // Switching this off discards nothing: sync() merely stops returning the values. Switched on
  // again, it returns those last held, or nothing if none were read or set in this run.
  remember_sync_ = remember;
  Set(keys::kSyncSection, keys::kRememberSync, remember ? "true" : "false");
}

std::optional<SyncSettings> RememberedSettings::sync() const {
  if (!remember_sync_) return std::nullopt;
  return sync_;
}

void RememberedSettings::SetSync(const SyncSettings& sync) {
  if (!remember_sync_) return;
  SyncSettings kept = sync;
  kept.frame_rate = FrameRateText(sync.frame_rate).value_or("");
  kept.hold = TenthsText(sync.hold).value_or("");
  kept.delay = TenthsText(sync.delay).value_or("");
  sync_ = kept;
  // An empty value is not written, so the document keeps the text it had for that key.
  if (!kept.frame_rate.empty()) Set(keys::kSyncSection, keys::kFrameRate, kept.frame_rate);
  if (!kept.hold.empty()) Set(keys::kSyncSection, keys::kHold, kept.hold);
  if (!kept.delay.empty()) Set(keys::kSyncSection, keys::kDelay, kept.delay);
}

void RememberedSettings::Save() {
  if (!unsaved_ || !writable_) return;
  settings::SaveSettings(path_, document_);
  // Cleared only once SaveSettings has returned; if it raises, the change stays marked and the
  // next Save tries again.
  unsaved_ = false;
}

}  // namespace telvora
