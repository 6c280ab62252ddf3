/*
 * Runs the two commands of the command line, lint and schedule, over a playback model on a virtual
 * clock. Main turns the arguments into a call of Lint or Schedule; both check their settings
 * first, then build a Session and open the file through it. Lint merges the skipped runs with its
 * own notes and plays nothing. Schedule plays the script by stepping the clock from alarm to
 * alarm, while the Timetable turns each show and hide into a row, and sorts the rows before
 * printing. Settings, the second script and the skip handler must be in place before Play.
 */
#include "cli/cue_tool.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

#include "base/convert.h"
#include "base/failure.h"
#include "playback/playback.h"
#include "playback/virtual_host.h"
#include "script/code_pages.h"
#include "script/encoding.h"
#include "script/timed_script.h"

namespace telvora::cli {

namespace {

// 172,800,000 ms of virtual time, the most Schedule lets the clock advance.
constexpr int64_t kGiveUpAfterMs = int64_t{48} * 60 * 60 * 1000;
// Given to the host as its decimal separator, and put in place of "." in --fps, so the two agree.
constexpr char kSeparator = ',';

const char* kUsage =
    "usage: telvora-cue lint [--encoding NAME] FILE\n"
    "       telvora-cue schedule [--fps F] [--delay D] [--hold H] [--speed S] [--encoding NAME] "
    "[--second FILE2] FILE\n";

// A row is stored when its cue closes, so rows do not arrive in order of showing; at_ms and order
// exist to sort them back.
struct Row {
  int64_t at_ms;
  size_t order;
  std::string line;
};

// The screen as a timetable: a row per cue, from when it shows to when it
// is hidden or the next one replaces it.
class Timetable : public CueDisplay, public TransportView {
 public:
  explicit Timetable(VirtualHost& clock) : clock_(clock) {}

  std::vector<Row> rows;
  // Taken when a cue shows, not when it closes, and shared by both scripts and the failure rows,
  // so no two rows have the same order.
  size_t sequence = 0;
  // With a second script each row starts with the script it is of, 1 or 2.
  bool marked = false;
  // The second script's entry on display.
  std::function<int()> second_line;

  // Both scripts' cues on display end now (the end of the run).
  void CloseCue() {
    CloseFirstCue();
    CloseSecondCue();
  }
  // Completes the open row with the hide time and the text. Does nothing when no cue is open, so a
  // hide after a close adds no second row.
  void CloseFirstCue() {
    if (cue_open_) {
      open_row_.line += "\t" + std::to_string(clock_.NowMs()) + "\t" + EscapeCell(open_text_);
      rows.push_back(open_row_);
      cue_open_ = false;
    }
  }
  void CloseSecondCue() {
    if (!second_open_) return;
    second_row_.line += "\t" + std::to_string(clock_.NowMs()) + "\t" + EscapeCell(second_text_);
    rows.push_back(second_row_);
    second_open_ = false;
  }
  void ShowSecondCue(const std::string& text) override {
    const int64_t now = clock_.NowMs();
    // Must come before second_row_ is overwritten, or the cue being replaced would be lost; its
    // hide time is then the new cue's show time.
    CloseSecondCue();
    second_open_ = true;
    // Asked at the moment of showing, since the entry on display changes later; 0 while no second
    // script is set up.
    const int line = second_line ? second_line() : 0;
    second_row_ = {now, sequence++, "2\t" + std::to_string(line) + "\t" + std::to_string(now)};
    second_text_ = text;
  }
  void HideSecondCue() override { CloseSecondCue(); }

  // The next ShowCue writes the last position reported here in its cue column.
  void ShowPosition(int next_cue) override { position_ = next_cue; }
  void ShowCue(const std::string& text) override {
    const int64_t now = clock_.NowMs();
    CloseFirstCue();
    cue_open_ = true;
    // With marked set, position 3 shown at 4000 ms starts as "1", "3", "4000" between tabs;
    // closing at 5500 ms adds "5500" and the text.
    open_row_ = {now, sequence++,
                 std::string(marked ? "1\t" : "") + std::to_string(position_) + "\t" +
                     std::to_string(now)};
    open_text_ = text;
  }
  void HideCue() override { CloseFirstCue(); }

  // The rest of the panel has no place in a timetable. BlankCue is among these, so it leaves an
  // open row running.
  void ShowScript(const std::string&, int) override {}
  void ShowSeekRange(int, bool) override {}
  void BlankCue() override {}
  void ShowIdleBanner() override {}
  void RevealCueDisplay() override {}
  void ShowFrameRate(const std::string&) override {}
  void ShowHold(const std::string&) override {}
  void ShowDelay(const std::string&) override {}
  void ShowSpeed(int) override {}
  void ShowPlayPressed(bool) override {}
  void ShowPausePressed(bool) override {}

 private:
  VirtualHost& clock_;
  int position_ = 0;
  bool cue_open_ = false;
  Row open_row_;
  std::string open_text_;
  bool second_open_ = false;
  Row second_row_;
  std::string second_text_;
};

// The playback model on a virtual clock.
struct Session {
  // The order of the members matters: the screen and the playback are built on the host, so it
  // must be made before them and destroyed after them.
  VirtualHost host;
  Timetable screen{host};
  Playback playback{host};

  explicit Session(const std::string& ansi_code_page) {
    playback.AddCueDisplay(screen);
    playback.AddTransportView(screen);
    host.decimal_separator = kSeparator;
    host.ansi_code_page = ansi_code_page;
    // A file with no usable cue is what the tool is asked to explain.
    playback.refuse_files_without_cues = false;
  }

  // Opens `file` as the Open command does; the failure message if any.
  std::string Open(const std::string& file) {
    // An empty result means the file opened, and callers test just that. Exceptions other than
    // base::Failure pass through.
    try {
      playback.Open(file);
    } catch (const base::Failure& failure) {
      return base::FailureReportText(failure.what());
    }
    return {};
  }
};

}  // namespace

std::string EscapeCell(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\r': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      // Doubled so that a backslash followed by n in the text stays distinct from the "\n" written
      // for a line break.
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// Why `name` cannot be the ANSI code page, or an empty text when it can.
std::string EncodingProblem(const std::string& name) {
  if (script::FindCodePage(name)) return {};
  return "--encoding takes one of " + script::CodePageNames() + ", not '" + name + "'";
}

}  // namespace

int Lint(const std::string& file, std::ostream& out, std::ostream& err,
         const std::string& ansi_code_page) {
  if (const std::string problem = EncodingProblem(ansi_code_page); !problem.empty()) {
    err << "telvora-cue: " << problem << "\n";
    return 2;
  }
  Session session(ansi_code_page);
  if (std::string failure = session.Open(file); !failure.empty()) {
    err << failure << "\n";
    return 2;
  }
  const LoadedScript& script = session.playback.script();
  out << "lines: " << script.Count() << "\n";
  out << "encoding: " << script::EncodingName(script.encoding()) << "\n";
  out << "format: " << script::FormatName(script.format()) << "\n";
  if (script.frame_rate()) out << "frame rate: " << *script.frame_rate() << "\n";
  // What playing skips, and what plays otherwise than written, in the
  // order of the file.
  const std::vector<SkippedRun> runs = session.playback.RunsSkippedFromStart();
  int notes = 0;
  auto run = runs.begin();
  // Captures the iterator by reference, so it prints whichever run is current: "12-15: failure"
  // for several lines, "12: failure" for one.
  const auto print_run = [&] {
    out << script.SourceLine(run->first);
    if (run->last > run->first) out << "-" << script.SourceLine(run->last);
    out << ": " << run->failure << "\n";
  };
  // Merges two lists in file order. A run starting at entry 4 is printed after a note on entry 3
  // and before a note on entry 4.
  for (int entry = 0; entry < script.Count(); ++entry) {
    for (; run != runs.end() && run->first <= entry; ++run) print_run();
    if (script.EndsBeforeStart(entry)) {
      out << script.SourceLine(entry) << ": " << script.EndsBeforeStartNote(entry) << "\n";
      ++notes;
    }
  }
  // Runs the loop did not reach, as when the script has no entries and the loop never turns.
  for (; run != runs.end(); ++run) print_run();
  if (script.cut_off_line() > 0) {
    out << script.cut_off_line() << ": " << LoadedScript::CutOffNote() << "\n";
    ++notes;
  }
  return runs.empty() && notes == 0 ? 0 : 1;
}

namespace {

// Optional sign and decimal digits, nothing else, within 32 bits.
bool ReadWholeNumber(std::string_view text, int32_t& value) {
  // The comparison gives 1 or 0, so one sign at most is dropped: "-5" leaves "5", while "--5"
  // leaves "-5" and is refused, as is a lone "+".
  const std::string_view digits = text.substr(!text.empty() && (text[0] == '-' || text[0] == '+'));
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  return base::TryStrToInt(text, value);
}

// Why the settings cannot be given to the panel (values its arrows never
// reach), or an empty text when they can; `fps` is taken with either
// decimal point and comes back with the panel's.
std::string SettingsProblem(const ScheduleOptions& options, std::string& fps) {
  if (options.fps) {
    fps = *options.fps;
    // "23.976" becomes "23,976" for parsing and for the panel; the message below still quotes what
    // the user typed.
    std::replace(fps.begin(), fps.end(), '.', kSeparator);
    long double rate = 0;
    // Written as a negation so that a rate that is not a number is refused too.
    if (!base::TryStrToFloat(fps, kSeparator, rate) || !(rate > 0)) {
      return "--fps takes a number above 0, not '" + *options.fps + "'";
    }
  }
  int32_t number = 0;
  if (!ReadWholeNumber(options.delay, number) || number < 0) {
    return "--delay takes a whole number of tenths of a second, 0 or more, not '" +
           options.delay + "'";
  }
  if (!ReadWholeNumber(options.hold, number) || number < 0) {
    return "--hold takes a whole number of tenths of a second, 0 or more, not '" + options.hold +
           "'";
  }
  if (!ReadWholeNumber(options.speed, number) || number < Playback::kMinSpeed ||
      number > Playback::kMaxSpeed) {
    return "--speed takes a whole number from " + std::to_string(Playback::kMinSpeed) + " to " +
           std::to_string(Playback::kMaxSpeed) + ", not '" + options.speed + "'";
  }
  return EncodingProblem(options.encoding);
}

}  // namespace

int Schedule(const ScheduleOptions& options, std::ostream& out, std::ostream& err) {
  std::string fps;
  // Also fills fps with the panel's spelling, which is used once the file is open.
  if (const std::string problem = SettingsProblem(options, fps); !problem.empty()) {
    err << "telvora-cue: " << problem << "\n";
    return 2;
  }
  Session session(options.encoding);
  Playback& playback = session.playback;
  if (std::string failure = session.Open(options.file); !failure.empty()) {
    err << failure << "\n";
    return 2;
  }
  Timetable& table = session.screen;
  if (options.second) {
    try {
      playback.OpenSecond(*options.second);
    } catch (const base::Failure& failure) {
      err << base::FailureReportText(failure.what()) << "\n";
      return 2;
    }
    // Set before Play, so that every row carries the script column the header line announces.
    table.marked = true;
    table.second_line = [&playback] { return playback.second().shown_line().value_or(0); };
  }
  // Skipped without the option, which leaves the rate as it stood after opening.
  if (options.fps) playback.SetFrameRateText(fps);
  playback.SetDelayText(options.delay);
  playback.SetHoldText(options.hold);
  playback.SetSpeed(base::StrToInt(options.speed));

  int failures = 0;
  // Set before Play, which may report skipped lines at once. The row is complete as stored, with
  // "!" for the cue and "-" for the hide time, and each report makes the final exit code 1 if
  // playback ends.
  playback.OnSkippedLines = [&](const std::string& failure) {
    const int64_t now = session.host.NowMs();
    table.rows.push_back(
        {now, table.sequence++, std::string(table.marked ? "1\t" : "") + "!\t" + std::to_string(now) + "\t-\t" +
                                                  EscapeCell(base::FailureReportText(failure))});
    ++failures;
  };

  playback.Play();
  // Open is enabled again once playback has stopped, by itself or because
  // nothing in the script could be played.
  const auto stopped = [&] { return playback.flags().open; };
  while (!stopped()) {
    // Passes what is left of the limit: at 47 virtual hours that is 3,600,000 ms. A false result
    // leaves the loop with playback unfinished, which is sorted out after the table is printed.
    if (!session.host.AdvanceToNextAlarm(kGiveUpAfterMs - session.host.NowMs())) break;
  }
  // A cue still showing gets the current time as its hide time; without this it would be missing
  // from the table.
  table.CloseCue();

  std::vector<Row>& rows = table.rows;
  // A second-script cue shown from 1000 to 9000 ms is stored after a first-script cue shown from
  // 2000 to 3000 ms, yet must be printed before it. At equal times the one shown or reported first
  // comes first.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.at_ms != b.at_ms ? a.at_ms < b.at_ms : a.order < b.order;
  });
  out << (table.marked ? "script\t" : "") << "cue\tshow_ms\thide_ms\ttext\n";
  for (const Row& row : rows) out << row.line << "\n";
  if (!stopped()) {
    // Tells a run that reached the limit with a change still to come from one with nothing left to
    // wake it. Either code takes precedence over reported failures.
    if (playback.change_pending()) {
      out << "# still playing after 48 h\n";
      return 3;
    }
    out << "# stalled: playing with nothing scheduled\n";
    return 1;
  }
  return failures == 0 ? 0 : 1;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "lint") {
    std::string file;
    std::string encoding = script::kDefaultCodePage;
    for (size_t i = 1; i < args.size(); ++i) {
      const std::string& arg = args[i];
      // An --encoding with no value after it fails this test and, starting with "--", ends as
      // unexpected; so does a second file name.
      if (arg == "--encoding" && i + 1 < args.size()) {
        encoding = args[++i];
      } else if (file.empty() && !arg.starts_with("--")) {
        file = arg;
      } else {
        err << "telvora-cue: unexpected '" << arg << "'\n" << kUsage;
        return 2;
      }
    }
    // With no file given, control falls through to the usage text and exit code 2.
    if (!file.empty()) return Lint(file, out, err, encoding);
  }
  if (!args.empty() && args[0] == "schedule") {
    ScheduleOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
      const std::string& arg = args[i];
      // The next argument is taken as the value whatever it looks like, so "--delay -5" gets as
      // far as SettingsProblem and is refused there. A repeated option keeps its last value.
      const bool has_value = i + 1 < args.size();
      if (arg == "--fps" && has_value) {
        options.fps = args[++i];
      } else if (arg == "--delay" && has_value) {
        options.delay = args[++i];
      } else if (arg == "--hold" && has_value) {
        options.hold = args[++i];
      } else if (arg == "--speed" && has_value) {
        options.speed = args[++i];
      } else if (arg == "--encoding" && has_value) {
        options.encoding = args[++i];
      } else if (arg == "--second" && has_value) {
        options.second = args[++i];
      } else if (options.file.empty() && !arg.starts_with("--")) {
        options.file = arg;
      } else {
        err << "telvora-cue: unexpected '" << arg << "'\n" << kUsage;
        return 2;
      }
    }
    if (!options.file.empty()) return Schedule(options, out, err);
  }
  err << kUsage;
  return 2;
}

}  // namespace telvora::cli
