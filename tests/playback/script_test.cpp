// The line store and the cue line format.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "playback/cue.h"
#include "playback/frames.h"
#include "playback/line_store.h"
#include "playback/virtual_host.h"
#include "base/failure.h"
#include "base/whole_file.h"

namespace telvora {
namespace {

// Reads the store back through LineCount and LineAt, so a comparison checks both. A line past 4096
// characters comes back cut, as LineAt cuts it.
std::vector<std::string> LinesOf(const LineStore& store) {
  std::vector<std::string> out;
  for (int i = 0; i < store.LineCount(); ++i) out.push_back(store.LineAt(i));
  return out;
}

TEST(LineStore, CountsAndSplitsLinesByEveryKindOfBreak) {
  using Lines = std::vector<std::string>;
  // Breaks pair up in one order alone: "\r\n" is one break, while "\n\r" is two and gives two
  // blank lines. In "a\r\r\nb" the first '\r' stands by itself and the second pairs with '\n',
  // which leaves one blank line. The texts holding a NUL state their length, because a std::string
  // built from the bare literal would end at the NUL and the case would test nothing.
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},  // a blank line before the final break counts
      {"\r\n", {""}},
      {"\n\r", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},  // a NUL ends the text
      {std::string("\0abc", 4), {}},
  };
  for (const auto& c : cases) {
    LineStore store;
    store.SetText(c.text);
    EXPECT_EQ(LinesOf(store), c.lines) << "text: " << c.text;
  }
}

// The lines of `text` by a plain scan, one byte at a time.
std::vector<std::string> LinesByPlainScan(std::string text) {
  // With no NUL, find returns npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    // Steps over the '\n' of a "\r\n" pair, which would otherwise count as a second break and add
    // a blank line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  // What follows the last break is a line if it holds at least one character, so "a\r\n" gives one
  // line and not a blank second one.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(LineStore, SplitsLongerTextsAsAPlainScanDoes) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(3);
  // The last two bytes are '\n' and '\r' with the top bit set, and '\x0B' is one above '\n'. A
  // scan that tests several bytes at once could take them for breaks; they must stay inside their
  // lines.
  static constexpr char kBytes[] = {'a', 'b', ' ', '\n', '\r', '\t', '\x0B', '\x8A', '\x8D'};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const size_t length = random() % 300;
    // Runs of letters between the breaks, so lines span several words.
    while (text.size() < length) {
      const char byte = kBytes[random() % std::size(kBytes)];
      // An 'a' adds 0 to 29 copies, so a text may end up to 28 bytes past `length`; a draw of 0
      // just goes round again.
      text.append(byte == 'a' ? random() % 30 : 1, byte);
    }
    // Every tenth text gets a NUL and a copy of itself behind it, which must add no lines: "a\n"
    // still counts as one.
    if (i % 10 == 0) text += '\0' + text;
    LineStore store;
    store.SetText(text);
    EXPECT_EQ(LinesOf(store), LinesByPlainScan(text)) << testing::PrintToString(text);
  }
}

TEST(LineStore, StartsWithItsPlaceholderLine) {
  LineStore store;
  EXPECT_EQ(LinesOf(store), std::vector<std::string>{"Subtitulos aqui"});
  // Clear leaves no lines at all; it does not bring the placeholder back.
  store.Clear();
  EXPECT_EQ(store.LineCount(), 0);
}

TEST(LineStore, ReadsOutsideTheRangeAsEmptyAndCutsLongLines) {
  LineStore store;
  // Two lines, so index 2 is the first one past the end. The second line is 904 characters longer
  // than a read returns.
  store.SetText("{1}{2}x\r\n" + std::string(5000, 'y'));
  EXPECT_EQ(store.LineAt(-1), "");
  EXPECT_EQ(store.LineAt(2), "");
  EXPECT_EQ(store.LineAt(1), std::string(4096, 'y'));
}

// Only a regular file within the size limit loads; everything else fails
// with the file's name and leaves the store as it was, and nothing blocks.
TEST(LineStore, LoadsOnlyARegularFileWithinTheSizeLimit) {
  namespace fs = std::filesystem;
  // The initialiser uses just the address of `folder`, not its value, so naming the variable there
  // is valid. The address helps keep the folders of separate runs apart.
  const fs::path folder =
      fs::temp_directory_path() /
      ("telvora_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       std::to_string(reinterpret_cast<uintptr_t>(&folder)));
  fs::create_directories(folder);
  const std::string plain = (folder / "film.sub").string();
  std::ofstream(plain, std::ios::binary) << "{1}{2}a\r\n{3}{4}b\r\n";
  const std::string empty = (folder / "empty.sub").string();
  std::ofstream(empty, std::ios::binary).flush();

  using Lines = std::vector<std::string>;
  // `lines` matters for a case that loads and `why` for one that fails; the other field keeps its
  // empty value.
  struct Case {
    const char* what;
    std::string path;
    bool loads;
    Lines lines;
    std::errc why = {};  // the reason the report gives after the file name
  };
  std::vector<Case> cases = {
      {"ordinary file", plain, true, {"{1}{2}a", "{3}{4}b"}},
      {"empty file", empty, true, {}},
      {"missing file", (folder / "none" / "film.sub").string(), false, {},
       std::errc::no_such_file_or_directory},
      {"folder", folder.string(), false, {}, std::errc::is_a_directory},
  };
#ifndef _WIN32
  // Opening a pipe for reading normally waits for a writer. A loader that did so would hang here
  // instead of failing.
  const std::string fifo = (folder / "pipe.sub").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"pipe without a writer", fifo, false, {}, std::errc::invalid_argument});
  // This device has no end, so a loader that read until end of file would not return.
  cases.push_back({"endless device", "/dev/zero", false, {}, std::errc::invalid_argument});
  // Sparse: one byte over the limit costs no disk space.
  const std::string too_large = (folder / "huge.sub").string();
  // resize_file needs a file that exists, so an empty one is made first and then stretched.
  std::ofstream(too_large, std::ios::binary).flush();
  fs::resize_file(too_large, base::kMaxWholeFileSize + 1);
  cases.push_back({"over 4 GB less two bytes", too_large, false, {}, std::errc::file_too_large});
#endif
  VirtualHost host;
  for (const auto& c : cases) {
    LineStore store;
    // Known content put in before the load, so that the catch branch can show a failed load left
    // it alone.
    store.SetText("kept");
    try {
      store.LoadScript(host, c.path);
      // Reached when LoadScript did not throw, so a case that should have failed is caught here;
      // the catch branch holds the opposite check.
      EXPECT_TRUE(c.loads) << c.what;
      EXPECT_EQ(LinesOf(store), c.lines) << c.what;
    } catch (const base::Failure& failure) {
      EXPECT_FALSE(c.loads) << c.what << ": " << failure.what();
      // The reason is built from the same error code, so the comparison holds whatever wording the
      // platform gives it.
      EXPECT_EQ(failure.what(),
                "Cannot open file " + c.path + ". " + std::make_error_code(c.why).message())
          << c.what;
      EXPECT_EQ(LinesOf(store), Lines{"kept"}) << c.what;
    }
  }
  fs::remove_all(folder);
}

TEST(CueLine, ParsesFieldsByPosition) {
  // The character before each field is skipped unread: "X10}Y20}" parses like "{10}{20}", and in
  // "{10}20}t" the '2' is lost and the end is 0. Text starts right after the second '}', even if
  // that is another '}'. The first five '|' become '\r' and a sixth stays as it is.
  const struct {
    const char* line;
    int32_t start;
    int32_t end;
    const char* text;
  } cases[] = {
      {"{1520}{1580}Hello|world", 1520, 1580, "Hello\rworld"},
      {"{10}{20}", 10, 20, ""},
      {"{10}{20}a|b|c|d|e|f|g", 10, 20, "a\rb\rc\rd\re\rf|g"},
      {"X10}Y20}text", 10, 20, "text"},
      {"{ 10}{20}t", 10, 20, "t"},
      {"{10}{20}}x", 10, 20, "}x"},
      {"{10}20}t", 10, 0, "t"},
      {"{$A}{$14}t", 10, 20, "t"},
      {"{-5}{+7}Tom & Jerry", -5, 7, "Tom & Jerry"},
      {"{0x10}{X1f}t", 16, 31, "t"},
  };
  for (const auto& c : cases) {
    const Cue cue = ParseCue(c.line);
    EXPECT_EQ(cue.start, c.start) << c.line;
    EXPECT_EQ(cue.end, c.end) << c.line;
    EXPECT_EQ(cue.text, c.text) << c.line;
    // StartFrameOf reads the start without a full parse and must agree with ParseCue.
    EXPECT_EQ(StartFrameOf(c.line), c.start) << c.line;
  }
}

TEST(CueLine, BadFieldsFailQuotingTheFieldAsCut) {
  // A field with no closing brace is quoted as empty, not as the rest of the line: "{10}{20 t"
  // reports '' and not '20 t'. A space before the number is accepted, one after it is not.
  // 2147483648 is one past the 32-bit maximum.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"", "'' is not a valid integer value"},
      {"no braces at all", "'' is not a valid integer value"},
      {"}{20}t", "'' is not a valid integer value"},
      {"{10 }{20}t", "'10 ' is not a valid integer value"},
      {"{10}}20}t", "'' is not a valid integer value"},
      {"{-$A}{20}t", "'-$A' is not a valid integer value"},
      {"{10}{20 t", "'' is not a valid integer value"},
      {"{10}{2 0}t", "'2 0' is not a valid integer value"},
      {"{\t10}{20}t", "'\t10' is not a valid integer value"},
      {"{2147483648}{1}t", "'2147483648' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    try {
      ParseCue(c.line);
      // Reached when the line was accepted; without it such a case would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const base::Failure& failure) {
      EXPECT_STREQ(failure.what(), c.message) << c.line;
    }
  }
}

TEST(CueLine, ReaderKeepsItsOwnCopyOfALongLine) {
  // The string is a temporary that dies at the end of this statement, so a reader holding a view
  // of it would read freed memory below. At 112 characters it is too long for the usual
  // small-string buffer.
  const CueReader reader(std::string("{1520}{1580}") + std::string(100, 'x'));
  EXPECT_EQ(reader.Start(), 1520);
  EXPECT_EQ(reader.End(), 1580);
  EXPECT_EQ(reader.Text(), std::string(100, 'x'));
}

TEST(CueLine, StartReadsBeforeTheEndFieldIsLookedAt) {
  // Construction checks nothing: a bad end field fails when End is called, and the start can still
  // be used.
  const CueReader reader("{10}{oops}t");
  EXPECT_EQ(reader.Start(), 10);
  EXPECT_THROW(reader.End(), base::Failure);
}

TEST(FramesToMs, ConvertsThroughTextAndFailsLikeTheConversion) {
  // Results are cut toward zero, not rounded or floored: 1 frame at 3 fps is 333 ms and -1 frame
  // is -333.
  const struct {
    int64_t frames;
    long double fps;
    int32_t ms;
  } cases[] = {
      {100, 25, 4000}, {50, 25, 2000}, {-100, 25, -4000}, {1, 3, 333}, {-1, 3, -333},
      {1001, 23.976L, 41750}, {0, 25, 0},
      // The top of the 32-bit range: here x / 1000 * 1000 falls just short of x.
      {2147483648LL, 1000, 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(FramesToMs(c.frames, c.fps, ','), c.ms) << c.frames;

  // A zero rate fails in two ways: 100 / 0 is a division by zero, 0 / 0 an invalid operation.
  // 100000000 frames at 25 fps make 4000000000 ms, past the 32-bit range. The last result is so
  // large that it is written with an exponent, and there the ',' passed in shows as the decimal
  // separator.
  const struct {
    int64_t frames;
    long double fps;
    const char* message;
  } failures[] = {
      {100, 0, "Floating point division by zero"},
      {0, 0, "Invalid floating point operation"},
      {100000000, 25, "'4000000000' is not a valid integer value"},
      {2147483649LL, 1000, "'2147483649' is not a valid integer value"},
      {-2147483649LL, 1000, "'-2147483649' is not a valid integer value"},
      {100, 2.775e-18L, "'3,6036036036036E22' is not a valid integer value"},
  };
  for (const auto& f : failures) {
    try {
      FramesToMs(f.frames, f.fps, ',');
      ADD_FAILURE() << "no failure for " << f.frames;
    } catch (const base::Failure& failure) {
      EXPECT_STREQ(failure.what(), f.message);
    }
  }
}

TEST(FramesToMs, FirstCueWaitTruncatesTheWholeSumOnce) {
  // 100 frames at 25 fps are 4000 ms, and a delay of 30 tenths of a second adds 3000.
  EXPECT_EQ(FirstCueDelayMs(100, 25, 30, ','), 7000);
  // -1 / 3 * 1000 = -333.33 plus 0.5 s: one truncation gives 166, not -333 + 500.
  EXPECT_EQ(FirstCueDelayMs(-1, 3, 5, ','), 166);
  // A negative wait is returned as it is, not raised to zero.
  EXPECT_EQ(FirstCueDelayMs(-1, 3, 0, ','), -333);
}

}  // namespace
}  // namespace telvora
