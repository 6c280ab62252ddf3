/*
 * Plays a script on a virtual clock, with each cue's wait counted from the moment the one before
 * it was shown, and writes the run as a tab-separated table. RelativeChainTable loads the script,
 * starts the chain and moves the clock from alarm to alarm. StartScan finds the next readable cue
 * and arms cue_; ShowNextCue shows it, arms hide_ and scans again. When that scan finds nothing
 * more, the pending hide alarm ends the run.
 */
#include "relative_chain.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "base/failure.h"
#include "playback/line_scan.h"
#include "playback/loaded_script.h"
#include "playback/virtual_host.h"

namespace telvora::testing {

namespace {

struct Row {
  int64_t at_ms;
  size_t order;
  std::string line;
};

class RelativeChain {
 public:
  RelativeChain(VirtualHost& host, const LoadedScript& script, const CueTiming& timing)
      : host_(host),
        script_(script),
        timing_(timing),
        cue_(host.NewAlarm([this] { ShowNextCue(); })),
        hide_(host.NewAlarm([this] { HideCue(); })) {}

  void Play() {
    running_ = true;
    StartScan(TimedFrom::kPlay, 0, 0);
  }
  bool running() const { return running_; }
  std::vector<Row> Rows() {
    CloseRow();
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
      // A shown cue takes its order when it appears but is added when it goes, after failures
      // found meanwhile, so the rows need sorting; order settles equal times.
      return a.at_ms != b.at_ms ? a.at_ms < b.at_ms : a.order < b.order;
    });
    return rows_;
  }

 private:
  void StartScan(TimedFrom from, int64_t from_start, int next) {
    LineScan scan(from, from_start, next);
    const ScanResult result =
        ContinueScan(script_, timing_, scan, std::numeric_limits<int>::max());
    if (result == ScanResult::kFound) {
      next_cue_ = scan.next;
      cue_->ArmAt(host_.NowMs() + AsTimerInterval(scan.found.wait_ms));
    } else if (from == TimedFrom::kPlay) {
      Stop();
    } else {
      next_cue_ = scan.next;
      cue_->Cancel();
      // ends_run_ is acted on in HideCue, so without a pending hide alarm the run would not stop.
      if (!hide_->armed()) hide_->ArmAt(host_.NowMs() + 1);
      ends_run_ = true;
    }
    if (scan.first_bad >= 0) {
      rows_.push_back({host_.NowMs(), order_++,
                       "!\t" + std::to_string(host_.NowMs()) + "\t-\t" +
                           cli::EscapeCell(base::FailureReportText(scan.failure))});
    }
  }

  void ShowNextCue() {
    hide_->Cancel();
    const int count = script_.Count();
    const int index = count == next_cue_ ? next_cue_ - 1 : next_cue_;
    TimedCue cue;
    if (!script_.Read(index, timing_, TimedFrom::kNow, 0, cue, nullptr)) {
      throw base::Failure("a cue found by the search cannot be read");
    }
    CloseRow();
    open_ = true;
    open_row_ = {host_.NowMs(), order_++,
                 std::to_string(next_cue_) + "\t" + std::to_string(host_.NowMs())};
    open_text_ = script_.ShownText(index);
    next_cue_ = index + 1;
    // This line and the next must come before StartScan: it checks whether hide_ is armed, and it
    // may set ends_run_, which a later reset would wipe out.
    hide_->ArmAt(host_.NowMs() + cue.hide_ms);
    ends_run_ = false;
    StartScan(TimedFrom::kCue, cue.start, next_cue_);
  }

  void HideCue() {
    CloseRow();
    if (ends_run_) Stop();
  }

  void Stop() {
    cue_->Cancel();
    hide_->Cancel();
    running_ = false;
  }

  // The hide time is the clock's now, so a cue replaced early ends when its successor starts:
  // shown at 1000 with 3000 to go, but followed at 2500, it ends at 2500.
  void CloseRow() {
    if (!open_) return;
    open_row_.line += "\t" + std::to_string(host_.NowMs()) + "\t" + cli::EscapeCell(open_text_);
    rows_.push_back(open_row_);
    open_ = false;
  }

  VirtualHost& host_;
  const LoadedScript& script_;
  CueTiming timing_;
  std::unique_ptr<Alarm> cue_;
  std::unique_ptr<Alarm> hide_;
  bool running_ = false;
  bool ends_run_ = false;
  int next_cue_ = 0;
  std::vector<Row> rows_;
  size_t order_ = 0;
  bool open_ = false;
  Row open_row_;
  std::string open_text_;
};

}  // namespace

std::string RelativeChainTable(const cli::ScheduleOptions& options) {
  VirtualHost host;
  host.ansi_code_page = options.encoding;
  LoadedScript script;
  script.Load(host, options.file);
  std::string fps = options.fps.value_or("25");
  // CueTiming is told that ',' is the decimal sign, so "23.976" has to become "23,976".
  std::replace(fps.begin(), fps.end(), '.', ',');
  const CueTiming timing(fps, ',', options.hold, options.delay, std::stoi(options.speed));
  RelativeChain chain(host, script, timing);
  chain.Play();
  constexpr int64_t kGiveUpAfterMs = int64_t{48} * 60 * 60 * 1000;
  // The alarms' callbacks do the work, so the body is empty. The limit passed is what is left of
  // 48 virtual hours, 172800000 ms.
  while (chain.running() && host.AdvanceToNextAlarm(kGiveUpAfterMs - host.NowMs())) {
  }
  std::ostringstream out;
  out << "cue\tshow_ms\thide_ms\ttext\n";
  for (const Row& row : chain.Rows()) out << row.line << "\n";
  return out.str();
}

}  // namespace telvora::testing
