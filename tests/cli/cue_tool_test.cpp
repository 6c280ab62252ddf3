// telvora-cue on real files: the lint report and the timing table.
#include "cli/cue_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/failure.h"

namespace telvora::cli {
namespace {

// Runs the tool in this process through Main and catches both of its streams. The streams keep
// collecting from run to run, so a test that compares the whole output again after another run
// first empties out with out.str("").
class CueToolTest : public ::testing::Test {
 protected:
  // The place where the running test is declared goes into the name, so tests of this fixture run
  // at the same time in separate processes do not overwrite each other's script.
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("telvora_cue_" + std::to_string(::testing::UnitTest::GetInstance()
                                                                     ->current_test_info()
                                                                     ->line()) +
                                 ".sub");
  std::ostringstream out;
  std::ostringstream err;

  ~CueToolTest() override { std::filesystem::remove(path_); }
  // A test has one script file: a second call replaces its content. The temporary stream closes at
  // the end of its statement, so the bytes are written out before the path is used, and binary
  // mode keeps each line end as given.
  std::string Write(const std::string& content) {
    std::ofstream(path_, std::ios::binary) << content;
    return path_.string();
  }
  int Run(std::vector<std::string> args) { return Main(args, out, err); }
};

TEST_F(CueToolTest, ScheduleOfTheTwoCueExample) {
  // At 25 frames a second frame 100 is 4000 ms, and the 3000 ms delay makes it 7000. Frame 150 is
  // 6000 ms; with the delay and 1000 ms of hold the cue hides at 10000.
  const std::string file = Write("{100}{150}A\r\n{200}{250}B\r\n");
  EXPECT_EQ(Run({"schedule", file}), 0);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t7000\t10000\tA\n"
            "1\t11000\t14000\tB\n");
}

TEST_F(CueToolTest, ScheduleTakesTheSettingsAndEscapesTheText) {
  // At 50 frames a second the cues start at 2000 and 4000 ms; speed 5 cuts that gap to 1500, so B
  // shows at 3500. Hold 30 is 3000 ms: B hides at 3500 + 1000 + 3000 = 7500, while A, due to stay
  // until 6000, goes when B shows. Line break, tab and backslash are escaped so that a row stays
  // one line of four columns.
  const std::string file = Write("{100}{150}a|b\tc\\d\r\n{200}{250}B\r\n");
  EXPECT_EQ(Run({"schedule", "--fps", "50", "--delay", "0", "--hold", "30", "--speed", "5",
                 file}),
            0);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t2000\t3500\ta\\nb\\tc\\\\d\n"
            "1\t3500\t7500\tB\n");
}

TEST_F(CueToolTest, ScheduleAcceptsEitherDecimalPoint) {
  const std::string file = Write("{100}{150}A\r\n");
  // 100 frames at 12.5 are 8000 ms. A comma taken as the end of the number would leave a rate of
  // 12 and a show time of about 8333.
  for (const char* fps : {"12.5", "12,5"}) {
    out.str("");
    EXPECT_EQ(Run({"schedule", "--fps", fps, "--delay", "0", file}), 0);
    EXPECT_EQ(out.str(), "cue\tshow_ms\thide_ms\ttext\n0\t8000\t13000\tA\n") << fps;
  }
}

TEST_F(CueToolTest, ScheduleReportsFailuresAsRows) {
  // The blank line gives a row marked "!" stamped 7000, when A shows, as it has no time of its
  // own. Playing goes on past it: B keeps its place in the script, 2, and its 4000 ms distance
  // from A. The exit status is still 1.
  const std::string file = Write("{100}{150}A\r\n\r\n{200}{250}B\r\n");
  EXPECT_EQ(Run({"schedule", file}), 1);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t7000\t10000\tA\n"
            "!\t7000\t-\t'' is not a valid integer value.\n"
            "2\t11000\t14000\tB\n");
}

TEST_F(CueToolTest, ScheduleThatCannotStartEndsWithItsFailure) {
  // Nothing has been shown yet, so the failure is stamped 0, without the delay, and the header
  // still comes first. In the last case the number is the cue's own length: 50 frames at 0.000001
  // a second are 50000000000 ms.
  const struct {
    const char* script;
    const char* fps;
    const char* row;
  } cases[] = {
      {"not a cue\r\n", "25", "!\t0\t-\t'' is not a valid integer value.\n"},
      {"", "25", "!\t0\t-\t'' is not a valid integer value.\n"},
      // A frame rate so small that no time fits a timer.
      {"{100}{150}A\r\n{200}{250}B\r\n", "0.000001",
       "!\t0\t-\t'50000000000' is not a valid integer value.\n"},
  };
  for (const auto& c : cases) {
    out.str("");
    EXPECT_EQ(Run({"schedule", "--fps", c.fps, Write(c.script)}), 1) << c.script;
    EXPECT_EQ(out.str(), std::string("cue\tshow_ms\thide_ms\ttext\n") + c.row) << c.script;
  }
}

TEST_F(CueToolTest, ScheduleIsStillPlayingOnlyWhileSomethingIsScheduled) {
  // The second cue is 55 hours after the first.
  const std::string file = Write("{0}{25}a\r\n{5000000}{5000025}b\r\n");
  // Frame 5000000 at 25 a second is 200000 s. That wait still fits a timer, so it is no failure:
  // the run is given up at 48 h, with exit status 3 and a "#" line where the second cue would
  // stand.
  EXPECT_EQ(Run({"schedule", file}), 3);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t3000\t5000\ta\n"
            "# still playing after 48 h\n");
}

// Settings the panel's arrows never reach are refused, not clamped.
TEST_F(CueToolTest, SettingsThePanelCannotReachAreRefusedWithOneLine) {
  const std::string file = Write("{100}{150}A\r\n");
  // A comma is a decimal point here too, so "0,0" is refused as zero, and "1e-5000" is far below
  // what a double can hold. 99999999999 is beyond a 32-bit int, whose largest value is accepted
  // further down.
  const std::vector<std::vector<std::string>> refused = {
      {"--speed", "11"},   {"--speed", "-11"},   {"--speed", "1.5"}, {"--speed", "fast"},
      {"--hold", "-1"},    {"--hold", "1.5"},    {"--hold", "$A"},   {"--hold", ""},
      {"--delay", "-1"},   {"--delay", "2,5"},   {"--delay", "x"},   {"--delay", "99999999999"},
      {"--fps", "0"},      {"--fps", "-25"},     {"--fps", "0,0"},   {"--fps", "abc"},
      {"--fps", "1e-5000"}, {"--fps", "25.0.0"},
  };
  // A refusal is exit status 2, one line naming the option, and nothing on out, not even the
  // table's header.
  for (const auto& option : refused) {
    out.str("");
    err.str("");
    EXPECT_EQ(Run({"schedule", option[0], option[1], file}), 2) << option[0] << " " << option[1];
    EXPECT_EQ(out.str(), "");
    const std::string message = err.str();
    EXPECT_TRUE(message.starts_with("telvora-cue: " + option[0] + " takes ")) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  const std::vector<std::vector<std::string>> accepted = {
      {"--speed", "-10"}, {"--speed", "10"}, {"--hold", "0"},       {"--delay", "0"},
      {"--fps", "0.05"},  {"--fps", "0,05"}, {"--delay", "2147483647"},
  };
  // Only a refusal is ruled out here, since an accepted setting need not give a run that ends: a
  // delay of 2147483647 ms is nearly 25 days, well past the 48 h limit.
  for (const auto& option : accepted) {
    out.str("");
    EXPECT_NE(Run({"schedule", option[0], option[1], file}), 2) << option[0] << " " << option[1];
  }
}

TEST_F(CueToolTest, LintListsEachRunThatPlayingSkipsOnce) {
  const std::string file = Write("{1}{2}ok\r\n\r\n{x}{2}t\r\n{1}{2 }t\r\n{3}{4}ok\r\n{5}{x}t\r\n");
  EXPECT_EQ(Run({"lint", file}), 1);
  EXPECT_EQ(out.str(),
            "lines: 6\n"
            "encoding: ansi\n"
            "format: microdvd\n"
            "2-4: '' is not a valid integer value\n"
            "6: 'x' is not a valid integer value\n");
}

TEST_F(CueToolTest, LintChecksTheGapsTheFirstWaitAndAnEmptyScript) {
  const struct {
    const char* script;
    const char* report;
  } cases[] = {
      {"{0}{25}a\n{2147483647}{2147483647}b\n", "2: '85899345880' is not a valid integer value\n"},
      {"{2147483647}{2147483647}a\n", "1: '85899348880' is not a valid integer value\n"},
      {"", "1: '' is not a valid integer value\n"},
  };
  for (const auto& c : cases) {
    out.str("");
    const std::string file = Write(c.script);
    EXPECT_EQ(Run({"lint", file}), 1) << c.script;
    const std::string text = out.str();
    // After the count, the encoding and the format.
    EXPECT_EQ(text.substr(text.find("format: microdvd\n") + 17), c.report) << c.script;
  }
}

// The failures lint lists are exactly the report rows of playing the script
// from the start, in the same order.
class LintMatchesPlayingTest : public CueToolTest {
 protected:
  // Brings lint's reasons into the form schedule prints: the line or range before the first ": "
  // is cut off and FailureReportText adds the full stop, so "2: 'x' is not a valid integer value"
  // becomes "'x' is not a valid integer value.".
  std::vector<std::string> LintMessages(const std::string& file) {
    out.str("");
    Run({"lint", file});
    std::vector<std::string> messages;
    std::istringstream lines(out.str());
    std::string line;
    // After "lines: N", the encoding, the format and any frame rate.
    while (std::getline(lines, line)) {
      if (line.starts_with("lines: ") || line.starts_with("encoding: ") ||
          line.starts_with("format: ") || line.starts_with("frame rate: ")) {
        continue;
      }
      // Notes of what plays otherwise than written are not failures.
      if (line.ends_with("it shows for the hold time.") || line.ends_with("the byte is left out.")) {
        continue;
      }
      messages.push_back(base::FailureReportText(line.substr(line.find(": ") + 2)));
    }
    return messages;
  }
  // The reason is the last column of a row marked "!", so it starts after the last tab. A run
  // given up at 48 h may lack later failures and could not be compared with lint's list, so status
  // 3 fails the test.
  std::vector<std::string> ScheduleReports(const std::string& file) {
    out.str("");
    EXPECT_NE(Run({"schedule", file}), 3) << "did not end: " << file;
    std::vector<std::string> reports;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.starts_with("!\t")) reports.push_back(line.substr(line.rfind('\t') + 1));
    }
    return reports;
  }
  void ExpectSameFailures(const std::string& file, const std::string& what) {
    EXPECT_EQ(LintMessages(file), ScheduleReports(file)) << what;
  }
};

TEST_F(LintMatchesPlayingTest, OnTheFuzzCorpus) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TELVORA_FUZZ_CORPUS)) {
    ExpectSameFailures(entry.path().string(), entry.path().string());
    ++files;
  }
  // With an empty folder the loop would compare nothing and the test would still pass.
  EXPECT_GT(files, 0);
}

TEST_F(LintMatchesPlayingTest, OnCraftedScripts) {
  // The largest frames come as a first wait, as a gap after good cues and as a showing time, and
  // bad lines stand at the start, in the middle and at the end, where the two commands could most
  // easily disagree.
  const char* scripts[] = {
      "",
      "\r\n",
      "\r\n{100}{150}A\r\n{200}{250}B\r\n",
      "{100}{150}A\r\n\r\n{x}{1}bad\r\n{300}{350}C\r\n",
      "{0}{25}a\n{2147483647}{2147483647}b\n",
      "{0}{25}a\n{25}{50}b\n{2147483647}{2147483647}c\n{100}{125}d\n",
      "{2147483647}{2147483647}a\n{1}{2}b\n",
      "{0}{2147483647}a\n{1}{2}b\n\n{3}{4}c\n{5}{x}d\n\n",
      "{-2147483648}{0}a\n{2147483647}{0}b\n{0}{0}c\n",
      "\xEF\xBB\xBF{100}{150}A\r\n",
      "{10}}20}t\n{1}{2}u\n{1 }{2}v\n",
  };
  for (const char* script : scripts) ExpectSameFailures(Write(script), script);
}

TEST_F(LintMatchesPlayingTest, OnRandomScripts) {
  // Lines good and bad, frames near and far apart: every gap is either a
  // few minutes or too large for a timer, so each run ends within 48 h.
  const std::vector<std::string> fields = {"0", "25", "100", "-40", "2999", "$1F", "2147483647",
                                           "-2147483648", "100000000", "", "x", " 7", "7 "};
  // The fixed seed gives the same scripts on each run with the same library, and a mismatch prints
  // its script, which can then join the crafted ones.
  std::mt19937 random(9);
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  for (int round = 0; round < 300; ++round) {
    std::string script;
    const int lines = std::uniform_int_distribution<int>(0, 8)(random);
    for (int i = 0; i < lines; ++i) {
      // Two outcomes of six are lines without fields; the other four write a cue whose fields may
      // themselves be bad.
      switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: script += "\r\n"; break;
        case 1: script += "junk\n"; break;
        default: script += "{" + pick(fields) + "}{" + pick(fields) + "}c" + std::to_string(i) + "\n";
      }
    }
    ExpectSameFailures(Write(script), script);
  }
}

TEST_F(CueToolTest, BundledSampleIsClean) {
  EXPECT_EQ(Run({"lint", TELVORA_SAMPLE_SCRIPT}), 0);
  EXPECT_EQ(out.str(), "lines: 9\nencoding: ansi\nformat: microdvd\n");
  out.str("");
  EXPECT_EQ(Run({"schedule", TELVORA_SAMPLE_SCRIPT}), 0);
  // Nine lines are numbered from 0, so the last one is cue 8.
  EXPECT_NE(out.str().find("8\t"), std::string::npos) << out.str();
}

TEST_F(CueToolTest, LintOfAGoodScriptCountsLikeThePanel) {
  // The line end after the last cue does not begin a third line.
  EXPECT_EQ(Run({"lint", Write("{1}{2}a\r\n{3}{4}b\r\n")}), 0);
  EXPECT_EQ(out.str(), "lines: 2\nencoding: ansi\nformat: microdvd\n");
}

TEST_F(CueToolTest, ScheduleOfATwoCueSubRipScript) {
  // The byte order mark has a literal of its own because a hex escape would swallow the digit 1
  // after it. The mark and the tags do not reach the text, and a break inside a cue comes out as
  // \n. For this format lint's "lines" are the two cues, not the file's eight lines.
  const std::string file = Write(
      "\xEF\xBB\xBF" "1\r\n00:00:04,000 --> 00:00:06,000\r\n<i>Caf\xC3\xA9</i>\r\n\r\n"
      "2\r\n00:00:08,000 --> 00:00:09,500\r\n\xCE\xB3\xCE\xB5\xCE\xB9\xCE\xB1\r\nbye\r\n");
  EXPECT_EQ(Run({"schedule", file}), 0);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t7000\t10000\tCaf\xC3\xA9\n"
            "1\t11000\t13500\t\xCE\xB3\xCE\xB5\xCE\xB9\xCE\xB1\\nbye\n");
  out.str("");
  EXPECT_EQ(Run({"lint", file}), 0);
  EXPECT_EQ(out.str(), "lines: 2\nencoding: utf-8\nformat: subrip\n");
}

// A cue that ends before it starts plays for the hold time, as lint says.
TEST_F(CueToolTest, BackwardsSubRipCueShowsForTheHoldTimeAndLintSaysSo) {
  // B shows at 8000 + 3000 = 11000 and hides 1000 ms later, the hold alone. Lint's note is enough
  // for its exit status 1, while schedule writes no failure row and ends with 0.
  const std::string file = Write(
      "1\r\n00:00:04,000 --> 00:00:06,000\r\nA\r\n\r\n"
      "2\r\n00:00:08,000 --> 00:00:07,500\r\nB\r\n\r\n"
      "3\r\n00:00:20,000 --> 00:00:21,000\r\nC\r\n");
  EXPECT_EQ(Run({"lint", file}), 1);
  EXPECT_EQ(out.str(),
            "lines: 3\nencoding: ansi\nformat: subrip\n"
            "5: The cue ends before it starts (00:00:08,000 --> 00:00:07,500); it shows for the "
            "hold time.\n");
  out.str("");
  EXPECT_EQ(Run({"schedule", file}), 0);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t7000\t10000\tA\n"
            "1\t11000\t12000\tB\n"
            "2\t23000\t25000\tC\n");
}

// A time no cue can reach is named as written with its line, by lint and
// when playing; the rest plays.
TEST_F(CueToolTest, TimeOutOfRangeIsNamedWithItsLine) {
  const std::string file = Write(
      "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n999999999:00:00,000 --> 999999999:00:01,000\n"
      "B\n");
  EXPECT_EQ(Run({"lint", file}), 1);
  EXPECT_EQ(out.str(),
            "lines: 2\nencoding: ansi\nformat: subrip\n"
            "5: The time '999999999:00:00,000' on line 6 is out of range.\n");
  out.str("");
  EXPECT_EQ(Run({"schedule", file}), 1);
  EXPECT_NE(out.str().find("The time '999999999:00:00,000' on line 6 is out of range."),
            std::string::npos)
      << out.str();
}

// A time within range at the film's rate but not at a much lower one: the
// report names the time, the cue's line and the rate, not a number the
// conversion made.
TEST_F(CueToolTest, TimeOutOfRangeAtTheFrameRateIsNamedWithItsLine) {
  // Taken as written, 24 hours are 86400000 ms, which a timer could hold; the given rate is what
  // puts the time out of range. The only cue fails before it shows, so its row is stamped 0.
  const std::string file = Write("1\n24:00:00,000 --> 24:00:01,000\nA\n");
  EXPECT_EQ(Run({"schedule", "--fps", "1", file}), 1);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "!\t0\t-\tThe time 24:00:00,000 of the cue on line 1 is out of range at frame rate "
            "1.\n");
}

// UTF-16 cut inside a character: the cues all play, and lint names the cut.
TEST_F(CueToolTest, OddUtf16ByteIsACutOffCharacter) {
  // The text is plain ASCII, so each character followed by a zero byte is its UTF-16LE form. The
  // zero must be added as a char: added as a C string it would be empty.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  // One byte after whole pairs leaves half a character. Only lint reports it, with status 1;
  // schedule ends with 0.
  const std::string file = Write(utf16 + "\x0A");
  EXPECT_EQ(Run({"lint", file}), 1);
  EXPECT_EQ(out.str(),
            "lines: 1\nencoding: utf-16le\nformat: subrip\n"
            "3: The file ends in the middle of a character (one byte of UTF-16 left over); the "
            "byte is left out.\n");
  out.str("");
  EXPECT_EQ(Run({"schedule", file}), 0);
}

TEST_F(CueToolTest, EncodingNamesTheAnsiCodePage) {
  // The same three bytes are Cyrillic letters in windows-1251 and other, Latin letters in
  // Windows-1252, so the UTF-8 written shows which page was used. An unknown page name is refused
  // like any bad setting, with status 2.
  const std::string file = Write("{1}{2}\xCF\xF0\xE8\r\n");
  EXPECT_EQ(Run({"schedule", "--encoding", "windows-1251", file}), 0);
  EXPECT_NE(out.str().find("\xD0\x9F\xD1\x80\xD0\xB8"), std::string::npos) << out.str();
  out.str("");
  EXPECT_EQ(Run({"schedule", file}), 0);  // Windows-1252 unless told
  EXPECT_NE(out.str().find("\xC3\x8F\xC3\xB0\xC3\xA8"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"lint", "--encoding", "koi8-x", file}), 2);
  EXPECT_NE(err.str().find("--encoding takes one of"), std::string::npos);
}

TEST_F(CueToolTest, FrameRateLineSetsTheRateUnlessFpsIsGiven) {
  // At 50 a second frame 100 is 2000 ms, so A shows at 5000; --fps 25 wins over the script's line
  // and gives 7000. The rate line is no cue: A is still number 0 and lint counts one line.
  const std::string file = Write("{1}{1}50\r\n{100}{150}A\r\n");
  EXPECT_EQ(Run({"schedule", file}), 0);
  EXPECT_EQ(out.str(), "cue\tshow_ms\thide_ms\ttext\n0\t5000\t7000\tA\n");
  out.str("");
  EXPECT_EQ(Run({"schedule", "--fps", "25", file}), 0);
  EXPECT_EQ(out.str(), "cue\tshow_ms\thide_ms\ttext\n0\t7000\t10000\tA\n");
  out.str("");
  EXPECT_EQ(Run({"lint", file}), 0);
  EXPECT_EQ(out.str(), "lines: 1\nencoding: ansi\nformat: microdvd\nframe rate: 50\n");
}

TEST_F(CueToolTest, UnreadableFileAndBadArgumentsExitWithTwo) {
  // The exact message can be compared only after this first run, because err is not emptied
  // afterwards; the later runs check the status alone.
  EXPECT_EQ(Run({"lint", "/no/such/file.sub"}), 2);
  EXPECT_EQ(err.str(), "Cannot open file /no/such/file.sub. No such file or directory.\n");
  EXPECT_EQ(Run({"schedule", "/no/such/file.sub"}), 2);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"lint"}, {"play", "x"}, {"schedule"}, {"schedule", "--fps", "abc", "f"},
           {"schedule", "--speed", "fast", "f"}, {"schedule", "--bogus", "f"}}) {
    EXPECT_EQ(Run(args), 2);
  }
}

// Both scripts on one clock, both after the idle delay from Play: the rows
// of each at their own times, marked with the script they are of; a second
// that cannot be read is refused.
TEST_F(CueToolTest, ScheduleWithASecondScriptMarksBothScriptsRows) {
  // With hold 0 each cue hides at its own end plus the delay: A at 6000 + 3000 = 9000, Uno at 5000
  // + 3000 = 8000. Rows follow the show times, and where both show at 7000 the second script's row
  // comes first.
  const std::string first = Write("{100}{150}A\r\n{200}{250}B\r\n");
  const std::filesystem::path second_path = path_.string() + ".second.srt";
  std::ofstream(second_path, std::ios::binary)
      << "1\n00:00:04,000 --> 00:00:05,000\nUno\n\n2\n00:00:08,500 --> 00:00:09,000\nDos\n";
  EXPECT_EQ(Run({"schedule", "--hold", "0", "--second", second_path.string(), first}), 0);
  EXPECT_EQ(out.str(),
            "script\tcue\tshow_ms\thide_ms\ttext\n"
            "2\t0\t7000\t8000\tUno\n"
            "1\t0\t7000\t9000\tA\n"
            "1\t1\t11000\t13000\tB\n"
            "2\t1\t11500\t12000\tDos\n");
  // The fixture removes only its own path_, so the second script is removed here.
  std::filesystem::remove(second_path);

  out.str("");
  // The first script is good, yet not even the header is written when the second cannot be read.
  EXPECT_EQ(Run({"schedule", "--second", "/nonexistent/telvora/second.srt", first}), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("Cannot open file"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace telvora::cli
