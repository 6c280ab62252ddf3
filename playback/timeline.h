#pragma once
// Every cue's show and hide time on the film's axis (ms), as playing the
// script chains them: the first cue after the idle wait from Play, each
// next one a gap after the start of the cue shown before it, less the
// speed, never sooner than 1 ms. Lines that cannot be played where they
// stand are skipped; each run of them is reported once, as the chain meets
// it. The timeline is built as far as it is asked for, so a long script
// costs nothing until it plays there.
//
// A jump (a seek, a step, settings changed while playing) starts the chain
// again from a line at a time: entries before that line keep their times.
#include <cstdint>
#include <optional>
#include <vector>

#include "playback/cue_timing.h"
#include "playback/line_scan.h"

namespace telvora {

class LoadedScript;

struct TimelineEntry {
  int32_t line = 0;     // the script's entry index
  int64_t show_ms = 0;  // on the film axis
  int64_t hide_ms = 0;  // when its hide falls due (a later cue may come first)
};

// A run of skipped lines, reported once the chain has shown the entries
// before it (`after_entries` of them).
struct TimelineRun {
  size_t after_entries = 0;
  SkippedRun run;
};

class Timeline {
 public:
  // Nothing to play until a Start.
  Timeline() = default;

  // From Play at film time 0: line 0 on, the first cue after its idle wait.
  void StartAtPlay(const LoadedScript& script, const CueTiming& timing);
  // From `line` shown at `at_ms`: when it cannot be played the run it starts
  // is reported at `at_ms` and the next good line shows 1 ms later. Entries
  // of lines before `line` are kept; runs not yet reported are dropped with
  // the entries they follow.
  void StartAt(const LoadedScript& script, const CueTiming& timing, int line, int64_t at_ms);
  // Every cue at its own time from the film's start, as a followed player's
  // position reads them: each entry timed from film time 0 (its start plus
  // the delay in `timing`), never before the entry ahead of it.
  void StartAbsolute(const LoadedScript& script, const CueTiming& timing);
  void Clear();
  // Room for `entries` entries, for a caller that builds the whole timeline.
  void Reserve(size_t entries) { entries_.reserve(entries); }

  // Entry `index`, built on demand; null past the script's last cue.
  const TimelineEntry* Entry(size_t index);
  // The number of entries built so far.
  size_t built() const { return entries_.size(); }
  // The entries built so far, for a caller that built them all.
  const std::vector<TimelineEntry>& entries() const { return entries_; }

  // The index of the entry on display at `position_ms` (the last one shown
  // at or before it), or nothing before the first: a binary search.
  std::optional<size_t> EntryDueAt(int64_t position_ms);
  // The first entry of line `line` or a later one, built on demand.
  std::optional<size_t> FirstEntryFrom(int line);

  const std::vector<TimelineRun>& runs() const { return runs_; }
  // Where the chain started last: entries before it are the past.
  size_t start_entry() const { return start_entry_; }
  int64_t start_ms() const { return start_ms_; }
  // True when the last start met only lines that cannot be played: the run
  // ends 1 ms after it.
  bool started_on_nothing() const { return started_on_nothing_; }

 private:
  // Finds the next entry of the chain; false when the script has no more.
  bool BuildOne();
  void Record(const LineScan& scan);

  const LoadedScript* script_ = nullptr;
  std::optional<CueTiming> timing_;
  std::vector<TimelineEntry> entries_;
  std::vector<TimelineRun> runs_;
  LineScan scan_;
  bool building_ = false;   // the chain may have more entries
  bool absolute_ = false;   // every entry timed from film time 0
  bool first_of_start_ = false;
  int64_t start_ms_ = 0;
  size_t start_entry_ = 0;
  bool started_on_nothing_ = false;
};

}  // namespace telvora
