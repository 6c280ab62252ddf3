// libFuzzer target for the whole program without a screen: its windows and
// playback model on the headless backend's virtual clock, driven by random
// sequences of what a user can do (Open with random scripts, the transport
// hot spots, hot keys, the seek bar, the setting steps) and of clock
// advances. Input layout: the scripts are read from the front of the input
// (each ends at a backslash followed by another character), the actions
// from its back, one byte each plus their arguments.
//
// After every action it checks what must hold whatever the user did:
// - the next cue stays within 0 .. LineCount (LineCount is a valid seek
//   position);
// - once an Open has run, the read-outs (file name, total, the seek bar's
//   range) describe the script held, and Play is enabled only when one is;
// - stopped means no timer runs and no transport step is enabled, and a Stop
//   returns to exactly that idle state;
// - started means playing (Play disabled; Next, Previous and Sync enabled)
//   or paused (the other way round), playing means a timer is armed
//   unless the seek bar is being dragged, and paused means none is (the
//   repeat of a held frame-rate arrow aside);
// - with no action in between, the clock reports each run of unreadable
//   lines at most once and ticks a bounded number of times (no timer
//   spins).
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "base/convert.h"
#include "hook_contract/key_names.h"
#include "hook_contract/panel_contact.h"
#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/cue_timing.h"
#include "playback/idle_banner.h"
#include "playback/line_store.h"
#include "playback/playback.h"
#include "shell/program.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using telvora::Playback;
using telvora::TForm1;

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void Require(bool holds, const char* what) {
  if (!holds) Broken(what);
}

// A folder of this process for the script files of one input.
const fs::path& ScriptFolder() {
  static const fs::path folder =
      fs::temp_directory_path() / ("telvora_program_fuzz_" + std::to_string(::getpid()));
  return folder;
}

// The program as the entry point builds it, on the headless backend.
struct Session {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  telvora::Program program{app, {}};

  Session() {
    backend.decimal_separator = ',';
    program.overlay().FirstActivation = false;  // no splash without a screen
  }
};

class Run {
 public:
  explicit Run(FuzzedDataProvider& in) : in_(in) {
    fs::remove_all(ScriptFolder());
    fs::create_directories(ScriptFolder());
    s_.backend.while_message_box = [this](const ui::MessageBoxRequest&) { ++reports_; };
  }

  ~Run() {
    std::error_code ignored;
    fs::remove_all(ScriptFolder(), ignored);
  }

  void Step() {
    const uint8_t action = in_.ConsumeIntegralInRange<uint8_t>(0, 22);
    const bool advance = Act(action);
    // TELVORA_FUZZ_TRACE=1 prints each action and the state after it.
    static const bool trace = std::getenv("TELVORA_FUZZ_TRACE") != nullptr;
    if (trace) {
      const Playback& m = model();
      std::fprintf(stderr,
                   "action %2d at %lld ms: flags %s, next cue %d of %d, timers %d%d%d, "
                   "reports %d\n",
                   action, static_cast<long long>(s_.backend.NowMs()), m.flags().Table().c_str(),
                   m.next_cue(), m.script().Count(), m.change_pending(),
                   m.hide_pending(), s_.program.panel().repeat_timer().enabled(), reports_);
    }
    if (!advance) pass_reports_ = -1;
    Check();
  }

 private:
  TForm1& panel() { return s_.program.panel(); }
  Playback& model() { return s_.program.playback(); }
  const Playback& model() const { return s_.program.playback(); }

  static ui::Point CentreOf(const ui::Control& c) {
    return {c.bounds().left + c.bounds().width / 2, c.bounds().top + c.bounds().height / 2};
  }
  // The left button: a press first lets go of a button still held.
  void Press(const ui::Control& spot) {
    LetGo();
    s_.backend.Press(panel(), CentreOf(spot));
    held_ = &spot;
  }
  void LetGo() {
    if (held_ == nullptr) return;
    s_.backend.Release(panel(), CentreOf(*held_));
    held_ = nullptr;
  }
  void Click(const ui::Control& spot) {
    Press(spot);
    LetGo();
  }

  std::string NewPath() { return (ScriptFolder() / ("s" + std::to_string(files_++) + ".sub")).string(); }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // A script of cue lines with fuzzed frames and texts, now and then a line
  // of raw bytes.
  std::string GeneratedScript() {
    std::string text;
    const int lines = in_.ConsumeIntegralInRange(0, 12);
    int64_t frame = 0;
    for (int i = 0; i < lines; ++i) {
      switch (in_.ConsumeIntegralInRange(0, 5)) {
        case 0: text += in_.ConsumeRandomLengthString(24); break;
        case 1:
          text += "{" + std::to_string(in_.ConsumeIntegral<int32_t>()) + "}{" +
                  std::to_string(in_.ConsumeIntegral<int32_t>()) + "}" +
                  in_.ConsumeRandomLengthString(8);
          break;
        default: {
          frame += in_.ConsumeIntegralInRange(-50, 600);
          const int64_t end = frame + in_.ConsumeIntegralInRange(0, 300);
          text += "{" + std::to_string(frame) + "}{" + std::to_string(end) + "}" +
                  in_.ConsumeRandomLengthString(8);
        }
      }
      static const char* const kBreaks[] = {"\r\n", "\n", "\r"};
      text += kBreaks[in_.ConsumeIntegralInRange(0, 2)];
    }
    return text;
  }

  // Open through its hot spot, the dialog answering `answer`.
  void Open(std::optional<std::string> answer) {
    s_.backend.open_dialog_answers.clear();
    s_.backend.open_dialog_answers.push_back(std::move(answer));
    LetGo();
    const bool acts = model().flags().open;
    Click(ControlNamed(panel(), "Abrir"));
    s_.backend.open_dialog_answers.clear();
    if (acts) opened_ = true;
  }

  // Moves the virtual clock `ms` on, or only up to the next tick due, as a
  // user waiting for the next cue would.
  void Advance(int64_t ms, bool next_tick_only = false) {
    // A held frame-rate arrow repeats every 50 ms and its steps change which
    // lines can be timed: no counts per pass then, and a shorter hold.
    const bool repeating = panel().repeat_timer().enabled();
    if (repeating) {
      ms = std::min<int64_t>(ms, 5000);
      pass_reports_ = -1;
    } else if (pass_reports_ < 0) {
      pass_reports_ = 0;
      pass_run_starts_ = PossibleRunStarts();
    }
    const int before = reports_;
    if (next_tick_only) {
      s_.backend.AdvanceToNextTick(int64_t{1} << 40);
    } else {
      const int64_t target = s_.backend.NowMs() + ms;
      // Each tick shows or skips at least one line or ends a cue, so a pass
      // over the script takes a few ticks per line.
      const int tick_limit = repeating ? 1000 : 4 * model().script().Count() + 16;
      int ticks = 0;
      while (s_.backend.AdvanceToNextTick(target - s_.backend.NowMs())) {
        if (++ticks > tick_limit) Broken("a timer keeps ticking");
      }
      s_.backend.AdvanceBy(target - s_.backend.NowMs());
    }
    if (repeating) return;
    pass_reports_ += reports_ - before;
    Require(pass_reports_ <= pass_run_starts_, "a run of unreadable lines reported more than once");
  }

  // The lines that can open a run of skipped lines, which is reported once:
  // a line that cannot be played timed from Play, shown at once, or timed
  // from the line before it (the cue shown last when a run starts). With
  // the clock alone the scheduler only moves forward, so each starts one
  // run at most. An empty script reads as one empty line.
  int PossibleRunStarts() const {
    using telvora::TimedCue;
    using telvora::TimedFrom;
    const telvora::CueTiming timing = model().Timing();
    const telvora::LoadedScript& script = model().script();
    if (script.Count() == 0) return 1;
    int starts = 0;
    bool before_plays = false;
    TimedCue before;
    for (int i = 0; i < script.Count(); ++i) {
      TimedCue now;
      TimedCue other;
      const bool plays_now = script.Read(i, timing, TimedFrom::kNow, 0, now, nullptr);
      const bool opens_run =
          !plays_now || !script.Read(i, timing, TimedFrom::kPlay, 0, other, nullptr) ||
          (before_plays && !script.Read(i, timing, TimedFrom::kCue, before.start, other, nullptr));
      if (opens_run) ++starts;
      before_plays = plays_now;
      before = now;
    }
    return starts;
  }

  // Runs one action; true when it was a clock advance.
  bool Act(uint8_t action) {
    TForm1& p = panel();
    Playback& m = model();
    switch (action) {
      case 0: {
        const std::string path = NewPath();
        Write(path, in_.ConsumeRandomLengthString(4096));
        Open(path);
        break;
      }
      case 1: {
        const std::string path = NewPath();
        Write(path, GeneratedScript());
        Open(path);
        break;
      }
      case 2: Open(std::nullopt); break;
      case 3: Open((ScriptFolder() / "missing" / "film.sub").string()); break;
      case 4:  // the script file changes on disk
        if (!m.script_path().empty()) Write(m.script_path(), GeneratedScript());
        break;
      case 5:
        if (!m.script_path().empty()) fs::remove(m.script_path());
        break;
      case 6: Click(ControlNamed(p, "Play")); break;
      case 7: Click(ControlNamed(p, "Image1")); break;  // pause
      case 8: {
        LetGo();
        const bool acts = m.flags().stop;
        Click(ControlNamed(p, "Stop"));
        if (acts) CheckIdle();
        break;
      }
      case 9: Click(ControlNamed(p, "Sig")); break;
      case 10: Click(ControlNamed(p, "Ant")); break;
      case 11: Click(ControlNamed(p, "Sincro")); break;
      case 12: {
        const auto& key = hotkeys::kHotkeyNames[in_.ConsumeIntegralInRange<size_t>(
            0, hotkeys::kHotkeyNames.size() - 1)];
        const bool stop = std::string(key.name) == "VK_S" && m.flags().stop;
        p.OnWindowMessage(hotkeys::kHotkeyMessage, 0, s_.backend.AddAtom(key.name));
        if (stop) CheckIdle();
        break;
      }
      case 13:
        p.OnWindowMessage(hotkeys::kHotkeyMessage, 0, in_.ConsumeIntegral<int64_t>());
        break;
      case 14:
        if (ControlNamed<ui::ProgressBar>(p, "ProgressBar1").enabled()) m.BeginSeek();
        break;
      case 15:
        if (ControlNamed<ui::ProgressBar>(p, "ProgressBar1").enabled()) {
          m.SeekTo(TForm1::SeekPositionAt(
              in_.ConsumeIntegralInRange(-100, 400),
              ControlNamed<ui::ProgressBar>(p, "ProgressBar1").bounds().width, m.seek_max()));
        }
        break;
      case 16:
        if (ControlNamed<ui::ProgressBar>(p, "ProgressBar1").enabled()) m.EndSeek();
        break;
      case 17: {
        ui::Image* const steps[] = {
            &ControlNamed<ui::Image>(p, "AcelUp"),  &ControlNamed<ui::Image>(p, "AcelDown"),
            &ControlNamed<ui::Image>(p, "HoldUp"),  &ControlNamed<ui::Image>(p, "HoldDown"),
            &ControlNamed<ui::Image>(p, "DelayUp"), &ControlNamed<ui::Image>(p, "DelayDown"),
            &ControlNamed<ui::Image>(p, "FontUp"),  &ControlNamed<ui::Image>(p, "FontDown")};
        Click(*steps[in_.ConsumeIntegralInRange<size_t>(0, std::size(steps) - 1)]);
        break;
      }
      case 18:
        Press(in_.ConsumeBool() ? ControlNamed(p, "FPSUp") : ControlNamed(p, "FPSDown"));
        break;
      case 19: LetGo(); break;
      case 20:
        Advance(in_.ConsumeIntegralInRange<int64_t>(0, int64_t{1} << in_.ConsumeIntegralInRange(0, 22)));
        return true;
      case 21: Advance(in_.ConsumeIntegralInRange<int64_t>(0, 30)); return true;
      default: Advance(0, true); return true;
    }
    return false;
  }

  void CheckIdle() {
    TForm1& p = panel();
    const Playback& m = model();
    const telvora::CommandFlags& f = m.flags();
    Require(f.open && f.play, "Stop: Open and Play enabled");
    Require(!f.pause && !f.next && !f.previous && !f.sync, "Stop: the transport steps disabled");
    Require(!m.change_pending() && !m.hide_pending(), "Stop: no timer armed");
    Require(m.next_cue() == 0 && ControlNamed<ui::ProgressBar>(p, "ProgressBar1").position() == 0 &&
                ControlNamed<ui::Label>(p, "SubActualLbL").text() == "0",
            "Stop: rewound");
    const telvora::TForm2& overlay = s_.program.overlay();
    // The cue as given: at a large font the labels hold it wrapped.
    Require(overlay.cue_text() == telvora::kIdleBanner && overlay.Label2.visible(),
            "Stop: the banner is up");
  }

  void Check() {
    TForm1& p = panel();
    const Playback& m = model();
    const telvora::CommandFlags& f = m.flags();
    const int count = m.script().Count();
    Require(m.next_cue() >= 0 && m.next_cue() <= count, "the next cue within 0..LineCount");

    const bool stopped = f.open;
    if (stopped) {
      Require(!m.change_pending() && !m.hide_pending(), "stopped: no timer armed");
      Require(!f.pause && !f.next && !f.previous && !f.sync,
              "stopped: the transport steps disabled");
    }
    if (opened_) {
      Require(ControlNamed<ui::Label>(p, "SubTotales").text() == base::IntToStr(count),
              "the total is the line count");
      Require(ControlNamed<ui::ProgressBar>(p, "ProgressBar1").max() == count,
              "the seek bar spans the script");
      const std::string& path = m.script_path();
      Require(
          ControlNamed<ui::Label>(p, "archivo").text() == path.substr(path.find_last_of('/') + 1),
          "the file name read-out names the file held");
      if (stopped && path.empty()) {
        Require(!f.play, "Play enabled with no script held");
      }
    }
    if (!stopped) {
      // Playing (Play off, the steps on) or paused (the other way round):
      // never both, never neither.
      Require(f.pause, "started: Pause enabled");
      const bool steps = f.next;
      Require(f.previous == steps && f.sync == steps && f.play != steps,
              "started: playing or paused");
    }
    // While the seek bar is dragged the timers wait for its release.
    const bool playing = !stopped && !f.play && !m.seeking();
    if (playing) {
      Require(m.change_pending() || m.hide_pending(),
              "playing with nothing scheduled");
    }
    if (!stopped && f.play) {
      Require(!m.change_pending() && !m.hide_pending(), "paused with a timer armed");
    }
  }

  FuzzedDataProvider& in_;
  Session s_;
  int files_ = 0;
  bool opened_ = false;
  int reports_ = 0;
  // Reports since the last action that was no clock advance (-1: none yet),
  // and the lines that could start a skipped run at that point.
  int pass_reports_ = -1;
  int pass_run_starts_ = 0;
  const ui::Control* held_ = nullptr;  // under the held left button
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Run run(in);
  for (int i = 0; i < 256 && in.remaining_bytes() > 0; ++i) run.Step();
  return 0;
}
