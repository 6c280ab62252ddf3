/*
 * Builds a script's cue times on demand. A Start call sets scan_ to the line to begin from;
 * BuildOne runs the scan to the next playable line, records the lines skipped on the way, appends
 * one entry and sets scan_ for the line after. The lookups call BuildOne only as far as they need,
 * then search by halves, which relies on lines and show times rising. The script is held by
 * pointer, so it must stay in place until the next Start or Clear.
 */
#include "playback/timeline.h"

#include <algorithm>
#include <limits>

#include "playback/loaded_script.h"

namespace telvora {

void Timeline::Clear() {
  script_ = nullptr;
  timing_.reset();
  entries_.clear();
  runs_.clear();
  building_ = false;
  absolute_ = false;
  start_ms_ = 0;
  start_entry_ = 0;
  started_on_nothing_ = false;
}

void Timeline::StartAtPlay(const LoadedScript& script, const CueTiming& timing) {
  Clear();
  script_ = &script;
  timing_ = timing;
  scan_ = LineScan(TimedFrom::kPlay, 0, 0);
  building_ = true;
}

void Timeline::StartAbsolute(const LoadedScript& script, const CueTiming& timing) {
  Clear();
  script_ = &script;
  timing_ = timing;
  scan_ = LineScan(TimedFrom::kPlay, 0, 0);
  building_ = true;
  absolute_ = true;
}

void Timeline::StartAt(const LoadedScript& script, const CueTiming& timing, int line,
                       int64_t at_ms) {
  script_ = &script;
  timing_ = timing;
  // Entries are in the chain's order, their lines rising: the past is the
  // entries of earlier lines.
  const auto kept = std::lower_bound(entries_.begin(), entries_.end(), line,
                                     [](const TimelineEntry& e, int l) { return e.line < l; });
  entries_.erase(kept, entries_.end());
  std::erase_if(runs_, [&](const TimelineRun& r) {
    return r.run.last >= line || r.after_entries > entries_.size();
  });
  start_entry_ = entries_.size();
  start_ms_ = at_ms;
  started_on_nothing_ = false;
  scan_ = LineScan(TimedFrom::kNow, 0, line);
  building_ = true;
}

void Timeline::Record(const LineScan& scan) {
  if (scan.first_bad < 0) return;
  // The entry count is taken before BuildOne appends the line found, so the run falls due ahead of
  // that line. With 5 and 6 skipped and 7 found, the run is 5 to 6.
  runs_.push_back({entries_.size(), {scan.first_bad, scan.next - 1, scan.failure}});
}

bool Timeline::BuildOne() {
  if (!building_) return false;
  const ScanResult result =
      ContinueScan(*script_, *timing_, scan_, std::numeric_limits<int>::max());
  Record(scan_);
  if (result != ScanResult::kFound) {
    building_ = false;
    // No entry was added since StartAt, so the whole scan from its line found nothing to play.
    if (entries_.size() == start_entry_ && scan_.from == TimedFrom::kNow) {
      started_on_nothing_ = true;
    }
    return false;
  }
  int64_t show_ms = 0;
  if (absolute_) {
    // Out of order cues keep the order of the file, 1 ms apart.
    show_ms = scan_.found.wait_ms;
    // After a cue at 5000, one whose own time is 4200 shows at 5001; its hide moves along, keeping
    // its length.
    if (!entries_.empty()) show_ms = std::max(show_ms, entries_.back().show_ms + 1);
    entries_.push_back({scan_.next, show_ms, show_ms + scan_.found.hide_ms});
    scan_ = LineScan(TimedFrom::kPlay, 0, scan_.next + 1);
    return true;
  }
  switch (scan_.from) {
    case TimedFrom::kPlay:
      show_ms = start_ms_ + AsTimerInterval(scan_.found.wait_ms);
      break;
    case TimedFrom::kCue:
      // The gap counts from the previous cue's show time: 10000 and an interval of 2500 give
      // 12500.
      show_ms = entries_.back().show_ms + AsTimerInterval(scan_.found.wait_ms);
      break;
    case TimedFrom::kNow:
      // The line jumped to shows at once; when it cannot be played, the
      // next good one 1 ms after the skip is met.
      show_ms = start_ms_ + (scan_.first_bad < 0 ? 0 : 1);
      break;
  }
  entries_.push_back({scan_.next, show_ms, show_ms + scan_.found.hide_ms});
  scan_ = LineScan(TimedFrom::kCue, scan_.found.start, scan_.next + 1);
  return true;
}

const TimelineEntry* Timeline::Entry(size_t index) {
  while (entries_.size() <= index) {
    if (!BuildOne()) return nullptr;
  }
  // Good only until more entries are built, since appending may move the vector's storage.
  return &entries_[index];
}

std::optional<size_t> Timeline::EntryDueAt(int64_t position_ms) {
  while ((entries_.empty() || entries_.back().show_ms <= position_ms) && BuildOne()) {
  }
  // Finds the first entry showing after the position, then steps back one: with shows at 1000,
  // 3000 and 6000, position 3000 gives index 1 and 999 gives nothing.
  const auto after = std::upper_bound(
      entries_.begin(), entries_.end(), position_ms,
      [](int64_t position, const TimelineEntry& e) { return position < e.show_ms; });
  if (after == entries_.begin()) return std::nullopt;
  return static_cast<size_t>(after - entries_.begin() - 1);
}

std::optional<size_t> Timeline::FirstEntryFrom(int line) {
  while ((entries_.empty() || entries_.back().line < line) && BuildOne()) {
  }
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), line,
                                      [](const TimelineEntry& e, int l) { return e.line < l; });
  if (found == entries_.end()) return std::nullopt;
  return static_cast<size_t>(found - entries_.begin());
}

}  // namespace telvora
