/*
 * Searches a script for the next playable line and, by repeating that search to the end, lists the
 * runs of lines skipped. All progress sits in the LineScan, so after kUnfinished the same one is
 * passed back.
 */
#include "playback/line_scan.h"

#include <limits>

#include "playback/loaded_script.h"

namespace telvora {

ScanResult ContinueScan(const LoadedScript& script, const CueTiming& timing, LineScan& scan,
                        int budget) {
  int count = script.Count();
  if (count == 0 && scan.from == TimedFrom::kPlay) count = 1;
  for (; scan.next < count; ++scan.next) {
    if (budget-- <= 0) return ScanResult::kUnfinished;
    // Later bad lines get a null failure, so the run keeps its first message.
    std::string* const failure = scan.first_bad < 0 ? &scan.failure : nullptr;
    if (script.Read(scan.next, timing, scan.from, scan.from_start, scan.found, failure)) {
      return ScanResult::kFound;
    }
    if (scan.first_bad < 0) scan.first_bad = scan.next;
  }
  return ScanResult::kNoMoreLines;
}

std::vector<SkippedRun> RunsSkippedFromStart(const LoadedScript& script, const CueTiming& timing) {
  std::vector<SkippedRun> runs;
  LineScan scan;
  for (;;) {
    const ScanResult result =
        ContinueScan(script, timing, scan, std::numeric_limits<int>::max());
    if (scan.first_bad >= 0) runs.push_back({scan.first_bad, scan.next - 1, scan.failure});
    if (result != ScanResult::kFound) return runs;
    // As the scheduler does once the found cue is shown.
    scan = LineScan(TimedFrom::kCue, scan.found.start, scan.next + 1);
  }
}

}  // namespace telvora
