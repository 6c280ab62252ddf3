#pragma once
// The search through the script for the next line that can be played where
// it stands, skipping bad ones, and the runs of skipped lines it reports.
#include <string>
#include <vector>

#include "playback/cue_timing.h"

namespace telvora {

class LoadedScript;

// A search for the next line that can be played, skipping bad ones; it can
// be continued where it stopped.
struct LineScan {
  LineScan() = default;
  LineScan(TimedFrom timed_from, int64_t start_before, int first_to_try)
      : from(timed_from), from_start(start_before), next(first_to_try) {}

  TimedFrom from = TimedFrom::kPlay;
  int64_t from_start = 0;  // start of the cue before (kCue)
  int next = 0;            // the next line to try; the found one when done
  int first_bad = -1;      // first line skipped, -1 while none
  std::string failure;     // its failure
  bool reported = false;
  TimedCue found;
};

enum class ScanResult { kFound, kNoMoreLines, kUnfinished };

// Tries at most `budget` lines from scan.next on. An empty script, played
// from the start, reads as one empty line: there is no first cue to time.
ScanResult ContinueScan(const LoadedScript& script, const CueTiming& timing, LineScan& scan,
                        int budget);

// A run of lines that playback skips together and reports once, with the
// failure of its first line. Lines are counted from 0.
struct SkippedRun {
  int first = 0;
  int last = 0;
  std::string failure;
  friend bool operator==(const SkippedRun&, const SkippedRun&) = default;
};

// Every run skipped when the whole script plays from the start.
std::vector<SkippedRun> RunsSkippedFromStart(const LoadedScript& script, const CueTiming& timing);

}  // namespace telvora
