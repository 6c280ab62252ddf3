// The script's own styling: each format's tags in, the shown text (as it
// always was) and the runs over it out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "script/markup.h"
#include "script/style_tags.h"
#include "script/timed_script.h"

namespace script {
namespace {

// The shown text with each run as [flags:letters]; flags b, i, u and the
// colour as #rrggbb.
std::string Marked(std::string_view text, std::span<const StyleRun> runs) {
  std::string out;
  // The end of the run handled last. Text between it and the next run is copied outside the
  // brackets.
  size_t at = 0;
  for (const StyleRun& run : runs) {
    // Runs must be in order, must not overlap, must hold at least one byte and must end within the
    // text.
    EXPECT_LE(at, run.begin);
    EXPECT_LT(run.begin, run.end);
    EXPECT_LE(run.end, text.size());
    // The expectations above record a failure but carry on. Without this return, a run starting
    // before `at` would make the unsigned length below wrap round.
    if (at > run.begin || run.end > text.size()) return "bad runs";
    out.append(text.substr(at, run.begin - at));
    out += '[';
    if (run.bold) out += 'b';
    if (run.italic) out += 'i';
    if (run.underline) out += 'u';
    if (run.rgb) {
      // A hash, six digits and the terminator fill the eight bytes exactly.
      char colour[8];
      std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(*run.rgb));
      out += colour;
    }
    out += ':';
    out.append(text.substr(run.begin, run.end - run.begin));
    out += ']';
    at = run.end;
  }
  out.append(text.substr(at));
  return out;
}

std::string OnlyCue(const TimedScript& script) {
  // A function that returns a value cannot use ASSERT, so a bad read comes back as text that
  // matches no expected result and the caller's comparison fails.
  if (script.Count() != 1 || !script.Failure(0).empty()) return "no single cue";
  return Marked(script.Text(0), script.Runs(0));
}

struct Case {
  const char* body;
  const char* marked;
};

// Tag and colour names match in either case, line feeds come out as carriage returns, and an
// unclosed tag runs to the end of the cue. An unknown colour or a five-digit one removes the tag
// but leaves no run.
TEST(StyleRunsTest, SubRip) {
  // Nested fonts work as a stack: red, then blue, then red again after the inner close. A font tag
  // without a colour keeps the outer one, and its own close must not end it, hence a single run
  // for "rstill". Touching runs of equal style are joined, so two italic tags give "[i:ab]".
  const Case cases[] = {
      {"plain", "plain"},
      {"<i>Hello</i> world", "[i:Hello] world"},
      {"<b>bold <i>both</i></b>", "[b:bold ][bi:both]"},
      {"<u>unclosed to the end", "[u:unclosed to the end]"},
      {"</i>closer alone", "closer alone"},
      {"<i>a</i><i>b</i>", "[i:ab]"},
      {"<i></i>empty run", "empty run"},
      {"<I>upper</I>", "[i:upper]"},
      {"<i>two\nlines</i>", "[i:two\rlines]"},
      {"a < b <i>c", "a < b [i:c]"},
      {"<font color=\"red\">red</font> after", "[#ff0000:red] after"},
      {"<font color=#00ff00>hex</font>", "[#00ff00:hex]"},
      {"<font color='#0f0'>short</font>", "[#00ff00:short]"},
      {"<FONT COLOR=Blue>named</FONT>", "[#0000ff:named]"},
      {"<font face=\"Arial\" color=\"teal\">t</font>", "[#008080:t]"},
      {"<font color=red>r<font color=blue>b</font>r</font>x", "[#ff0000:r][#0000ff:b][#ff0000:r]x"},
      {"<font color=red>r<font face=x>still</font></font>", "[#ff0000:rstill]"},
      {"<font color=nonsense>x</font>", "x"},
      {"<font color=#12345>five digits</font>", "five digits"},
      {"</font>stray", "stray"},
      {"<i><font color=yellow>y</font></i>", "[i#ffff00:y]"},
      {"{\\an8}<i>top</i>", "[i:top]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnlyCue(ReadSubRip(std::string("1\n00:00:01,000 --> 00:00:02,000\n") + c.body +
                                 "\n\n")),
              c.marked)
        << c.body;
  }
}

// Unlike SubRip, tag names are case-sensitive, and a tag cut off at the end of the text is
// dropped.
TEST(StyleRunsTest, WebVtt) {
  // Offsets count the shown text after entities are decoded. In the third row "&lt;" shrinks to
  // one byte, so the italic run covers bytes 1 to 3 of "<x>y".
  const Case cases[] = {
      {"plain &amp; simple", "plain & simple"},
      {"<i>it</i> &amp; <b>bo</b>", "[i:it] & [b:bo]"},
      {"&lt;<i>x&gt;</i>y", "<[i:x>]y"},
      {"<i>a&nbsp;b</i>", "[i:a\u00a0b]"},
      {"<c.yellow>y</c> <c.bg_black.red>r</c>", "[#ffff00:y] [#ff0000:r]"},
      {"<c.loud>no colour</c>", "no colour"},
      {"<c.red>r<c.blue>b</c>r</c>", "[#ff0000:r][#0000ff:b][#ff0000:r]"},
      {"<v Bob><i>hi</i></v> there", "[i:hi] there"},
      {"<b>unclosed", "[b:unclosed]"},
      {"<u>under</u><00:01.500>time", "[u:under]time"},
      {"<I>not a tag name</I>", "not a tag name"},
      {"<i>cut off <b", "[i:cut off ]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnlyCue(ReadWebVtt(std::string("WEBVTT\n\n00:01.000 --> 00:02.000\n") + c.body +
                                 "\n")),
              c.marked)
        << c.body;
  }
}

// Colours are written blue, green, red: &H0000FF& becomes #ff0000. Short values are filled with
// zeros on the left, and in the eight-digit form the leading alpha byte is ignored. Trailing
// spaces are trimmed from the text and the run shrinks with them.
TEST(StyleRunsTest, Ass) {
  const Case cases[] = {
      {"plain", "plain"},
      {"{\\i1}it{\\i0} no", "[i:it] no"},
      {"{\\b1\\i1}both{\\r}plain", "[bi:both]plain"},
      {"{\\b700}heavy{\\b400}normal", "[b:heavy]normal"},
      {"{\\b1}b{\\b0}n", "[b:b]n"},
      {"{\\c&H0000FF&}red", "[#ff0000:red]"},
      {"{\\1c&HFF0000&}blue", "[#0000ff:blue]"},
      {"{\\c&HFF&}short", "[#ff0000:short]"},
      {"{\\c&H8000FF00&}alpha", "[#00ff00:alpha]"},
      {"{\\c&H00FF00&}g{\\c}x", "[#00ff00:g]x"},
      {"{\\3c&H0000FF&}outline only", "outline only"},
      {"{\\u1}u\\Nline", "[u:u\rline]"},
      {"{\\i1}a\\hb", "[i:a b]"},
      {"{\\blur3\\bord2\\be1\\iclip(0,0,1,1)}others", "others"},
      {"{\\t(0,500,\\i1)}animated", "animated"},
      {"{\\an8}{\\i1}top", "[i:top]"},
      {"{\\i1}trailing   ", "[i:trailing]"},
      {"<i>a</i>{\\i1}b", "a[i:b]"},
      {"{\\i1}", ""},
      {"{no override}x", "x"},
      {"{\\i1 unclosed", "{\\i1 unclosed"},
      {"{\\i2}odd value", "odd value"},
      {"{\\ib}bad", "bad"},
  };
  for (const Case& c : cases) {
    // Nine fields come before Text. As it is the last one, commas in a body, such as those in
    // \iclip(0,0,1,1), stay part of the text.
    EXPECT_EQ(OnlyCue(ReadAss(std::string("[Events]\nFormat: Layer, Start, End, Style, Name, "
                                          "MarginL, MarginR, MarginV, Effect, Text\n"
                                          "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,") +
                              c.body + "\n")),
              c.marked)
        << c.body;
  }
}

// A lower-case code styles its own line and an upper-case one the whole cue, even the lines before
// it: {C:$FF0000} on the second line also colours the first. Runs stop at a line break. Codes that
// are not understood, or not at the start of a line, stay in the text.
TEST(StyleRunsTest, MicroDvd) {
  const Case cases[] = {
      {"plain", "plain"},
      {"{y:i}Hello", "[i:Hello]"},
      {"{y:i}one\rtwo", "[i:one]\rtwo"},
      {"one\r{y:u}two", "one\r[u:two]"},
      {"{Y:b}one\rtwo", "[b:one]\r[b:two]"},
      {"{c:$0000FF}red", "[#ff0000:red]"},
      {"{y:b,i}x", "[bi:x]"},
      {"{y:i}{c:$00FF00}x", "[i#00ff00:x]"},
      {"{Y:i}a\r{c:$00FF00}b", "[i:a]\r[i#00ff00:b]"},
      {"a\r{C:$FF0000}b", "[#0000ff:a]\r[#0000ff:b]"},
      {"{f:Arial}other codes stay", "{f:Arial}other codes stay"},
      {"{y:i", "{y:i"},
      {"a{y:i}b", "a{y:i}b"},
      {"{c:zz}bad colour", "{c:zz}bad colour"},
      {"{y:i}", ""},
  };
  for (const Case& c : cases) {
    StyleRuns runs;
    // The runs hold offsets into the returned text, so they must be paired with `shown` and not
    // with the body.
    const std::string shown = WithoutMicroDvdCodes(c.body, runs);
    EXPECT_EQ(Marked(shown, runs), c.marked) << c.body;
  }
}

TEST(StyleRunsTest, StoredOnlyForStyledCues) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    // Starts stay below one minute through i % 60, so the common end time lies after each of them.
    text += std::to_string(i + 1) + "\n00:00:" + (i < 10 ? "0" : "") + std::to_string(i % 60) +
            ",000 --> 00:01:00,000\n" + (i % 7 == 3 ? "<i>styled</i> " : "plain ") +
            std::to_string(i) + "\n\n";
  }
  const TimedScript script = ReadSubRip(text);
  ASSERT_EQ(script.Count(), 100);
  for (int i = 0; i < script.Count(); ++i) {
    if (i % 7 == 3) {
      // The starts fall back to zero at i = 60, so finding number i at index i also shows that
      // cues keep the order of the file.
      EXPECT_EQ(Marked(script.Text(i), script.Runs(i)), "[i:styled] " + std::to_string(i));
    } else {
      EXPECT_TRUE(script.Runs(i).empty()) << i;
    }
  }
}

TEST(StyleRunsTest, CutWithTheText) {
  TimedScript script;
  constexpr uint32_t kMax = TimedScript::kMaxTextSize;
  StyleRun runs[3];
  runs[0] = {.begin = 0, .end = 4, .italic = true, .rgb = {}};
  // Straddles the limit: of its 11 bytes only the first two are kept.
  runs[1] = {.begin = kMax - 2, .end = kMax + 9, .bold = true, .rgb = {}};
  // Starts past the limit, so nothing of it is left and the run must be dropped, not stored empty.
  runs[2] = {.begin = kMax + 1, .end = kMax + 5, .underline = true, .rgb = {}};
  script.AddCue(0, 1, std::string(TimedScript::kMaxTextSize + 10, 'x'), 1, runs);
  const auto kept = script.Runs(0);
  // Asserted because kept[1] is read next.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].begin, TimedScript::kMaxTextSize - 2);
  EXPECT_EQ(kept[1].end, TimedScript::kMaxTextSize);
}

}  // namespace
}  // namespace script
