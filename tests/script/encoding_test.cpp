// Deciding a script's encoding and decoding it to UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "script/code_pages.h"
#include "script/encoding.h"

namespace script {
namespace {

// Turns raw script bytes into UTF-8 and compares the results with fixed tables. DetectEncoding is
// checked first, then DecodeScriptBytes must report the same encoding along with the text. Bytes
// taken as ANSI go through a decoder the caller passes in; here that is one fixed code page, so no
// expected value depends on the machine's locale. The remaining tests cover the size check on
// decoded text, the encoding names and the code-page lookup.
std::string Windows1252(std::string_view bytes) {
  return DecodeSingleByte(bytes, *FindCodePage(kDefaultCodePage));
}

// A leading mark settles the encoding even when later bytes are malformed; those become U+FFFD.
// Without a mark, text counts as UTF-8 only if it is valid and has a byte outside ASCII, so plain
// ASCII and the empty string are reported as ANSI.
TEST(EncodingTest, DecisionTable) {
  const struct {
    const char* name;
    // The UTF-16 rows give a length because a plain literal would end at its first zero byte. In
    // the surrogate row, 3D D8 00 DE reads as D83D DE00, which is 0x10000 + 0x3D * 0x400 + 0x200 =
    // U+1F600.
    std::string bytes;
    Encoding encoding;
    std::string utf8;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF{1}{2}Caf\xC3\xA9", Encoding::kUtf8, "{1}{2}Caf\xC3\xA9"},
      {"UTF-8 mark, ASCII only", "\xEF\xBB\xBF{1}{2}A", Encoding::kUtf8, "{1}{2}A"},
      {"UTF-8 mark, bad byte inside", "\xEF\xBB\xBF" "A\xFF" "B", Encoding::kUtf8,
       "A\xEF\xBF\xBD" "B"},
      {"UTF-8 mark, sequence cut at the end", "\xEF\xBB\xBF\xC3\xA9\xC3", Encoding::kUtf8,
       "\xC3\xA9\xEF\xBF\xBD"},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", Encoding::kUtf8, ""},
      {"UTF-16 LE mark", std::string("\xFF\xFE{\0" "1\0}\0\xE9\0", 10), Encoding::kUtf16Le,
       "{1}\xC3\xA9"},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0{\0" "1\0}\0\xE9", 10), Encoding::kUtf16Be,
       "{1}\xC3\xA9"},
      {"UTF-16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), Encoding::kUtf16Le,
       "\xF0\x9F\x98\x80"},
      {"UTF-16 lone surrogate", std::string("\xFF\xFE\x3D\xD8" "A\0", 6), Encoding::kUtf16Le,
       "\xEF\xBF\xBD" "A"},
      {"UTF-16 odd last byte left out", std::string("\xFF\xFE" "A\0B", 5), Encoding::kUtf16Le,
       "A"},
      {"UTF-16 BE odd last byte left out", std::string("\xFE\xFF\0" "A\0", 5),
       Encoding::kUtf16Be, "A"},
      {"valid multi-byte UTF-8", "{1}{2}\xD0\x9F\xD1\x80\xD0\xB8", Encoding::kUtf8,
       "{1}{2}\xD0\x9F\xD1\x80\xD0\xB8"},
      {"plain ASCII", "{1}{2}Hello", Encoding::kAnsi, "{1}{2}Hello"},
      {"Windows-1252 accent", "{1}{2}Caf\xE9", Encoding::kAnsi, "{1}{2}Caf\xC3\xA9"},
      {"Windows-1252 euro and quotes", "\x80 \x93x\x94", Encoding::kAnsi,
       "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"overlong UTF-8 is not UTF-8", "\xC0\xAF", Encoding::kAnsi, "\xC3\x80\xC2\xAF"},
      {"UTF-8 surrogate is not UTF-8", "\xED\xA0\x80", Encoding::kAnsi,
       "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"UTF-8 cut at the end is not UTF-8", "ab\xC3", Encoding::kAnsi, "ab\xC3\x83"},
      {"empty", "", Encoding::kAnsi, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectEncoding(c.bytes), c.encoding) << c.name;
    // The decoder is passed for the UTF rows too. Using it there would show: windows-1252 turns C3
    // A9 into two characters, not one.
    const DecodedText decoded = DecodeScriptBytes(c.bytes, Windows1252);
    EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
    EXPECT_EQ(decoded.utf8, c.utf8) << c.name;
  }
}

TEST(EncodingTest, AnsiDecoderIsAskedOnlyForTextOutsideAscii) {
  int calls = 0;
  const AnsiDecoder counting = [&](std::string_view bytes) {
    ++calls;
    return Windows1252(bytes);
  };
  // ASCII bytes are already UTF-8, so the text passes through without a call.
  EXPECT_EQ(DecodeScriptBytes(std::string(1000, 'a'), counting).utf8, std::string(1000, 'a'));
  EXPECT_EQ(calls, 0);
  // E9 opens a multi-byte sequence that never continues, so it is not UTF-8 and the decoder has to
  // be asked.
  EXPECT_EQ(DecodeScriptBytes("\xE9", counting).utf8, "\xC3\xA9");
  EXPECT_EQ(calls, 1);
}

// Only an odd byte at the end of UTF-16 is a character cut off.
TEST(EncodingTest, CutOffCharacterOnlyForAnOddUtf16Byte) {
  const struct {
    std::string bytes;
    // The first row has 7 bytes: 2 of mark, 4 for two whole units and 1 left over. The cut UTF-8
    // sequence in the last row does not set the flag.
    bool cut_off;
  } cases[] = {
      {std::string("\xFF\xFE" "A\0\n\0\0", 7), true},
      {std::string("\xFE\xFF\0" "A\0", 5), true},
      {std::string("\xFF\xFE" "A\0", 4), false},
      {std::string("\xFF\xFE", 2), false},
      {"abc", false},
      {"\xEF\xBB\xBF" "ab\xC3", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeScriptBytes(c.bytes, Windows1252).cut_off_character, c.cut_off)
        << testing::PrintToString(c.bytes);
  }
}

// Text offsets are 32-bit: a file whose text could pass them once decoded
// is refused from its size alone; the bytes are counted only near the limit.
TEST(EncodingTest, DecodedSizeFitsTheOffsets) {
  // Kept in 64 bits, since products such as 39 * kGiB do not fit in 32.
  constexpr uint64_t kGiB = uint64_t{1} << 30;
  const struct {
    const char* name;
    uint64_t bytes;
    // One code-page byte outside ASCII can grow to three. With 2 GiB and half of it accented, 2^30
    // + 3 * 2^30 = 2^32, one past the largest 32-bit offset; with a third accented it is about 3.6
    // billion and fits. Two UTF-16 bytes can also become three, so 2.6 GiB may reach 3.9 GiB.
    uint64_t non_ascii;
    Encoding encoding;
    bool fits;
  } cases[] = {
      {"1.45 GB of a code page, all accented", 1'450'000'000, 1'450'000'000, Encoding::kAnsi, false},
      {"1.45 GB of a code page, plain ASCII", 1'450'000'000, 0, Encoding::kAnsi, true},
      {"the largest that always fits", kMaxDecodedSize / 3, kMaxDecodedSize / 3, Encoding::kAnsi,
       true},
      {"3.9 GB of ASCII", 39 * kGiB / 10, 0, Encoding::kAnsi, true},
      {"2 GB of a code page, a third accented", 2 * kGiB, 2 * kGiB / 3, Encoding::kAnsi, true},
      {"2 GB of a code page, half accented", 2 * kGiB, kGiB, Encoding::kAnsi, false},
      {"2.6 GB of UTF-16", 26 * kGiB / 10, 0, Encoding::kUtf16Le, true},
      {"3 GB of UTF-16", 3 * kGiB, 0, Encoding::kUtf16Be, false},
      {"4 GB of valid UTF-8", kMaxDecodedSize, 0, Encoding::kUtf8, true},
      {"past the offsets", kMaxDecodedSize + 1, 0, Encoding::kUtf8, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodedSizeFits(c.bytes, c.non_ascii, c.encoding), c.fits) << c.name;
  }
  EXPECT_TRUE(DecodedSizeFits(std::string(1000, '\xE9')));
  // The three bytes sit at positions 1, 22 and 23 of 24, so both ends of the text are counted.
  EXPECT_EQ(CountNonAscii("a\xE9" + std::string(20, 'b') + "\x80\xFF"), 3u);
}

TEST(EncodingTest, NamesAsLintPrintsThem) {
  EXPECT_STREQ(EncodingName(Encoding::kUtf8), "utf-8");
  EXPECT_STREQ(EncodingName(Encoding::kUtf16Le), "utf-16le");
  EXPECT_STREQ(EncodingName(Encoding::kUtf16Be), "utf-16be");
  EXPECT_STREQ(EncodingName(Encoding::kAnsi), "ansi");
}

TEST(CodePageTest, TablesByName) {
  // Names match without regard to case, and an unknown name gives a null pointer. The assertion
  // stops the test before the lookups below are dereferenced.
  ASSERT_NE(FindCodePage("WINDOWS-1251"), nullptr);
  EXPECT_EQ(DecodeSingleByte("\xCF\xF0\xE8", *FindCodePage("windows-1251")),
            "\xD0\x9F\xD1\x80\xD0\xB8");
  // The same byte, A4, is the euro sign in this page and the currency sign in iso-8859-1, so
  // mixing up the two tables would show here.
  EXPECT_EQ(DecodeSingleByte("\xA4", *FindCodePage("iso-8859-15")), "\xE2\x82\xAC");
  EXPECT_EQ(DecodeSingleByte("\xA4", *FindCodePage("iso-8859-1")), "\xC2\xA4");
  // A byte the page leaves undefined.
  EXPECT_EQ(DecodeSingleByte("\x81", *FindCodePage("windows-1250")), "\xEF\xBF\xBD");
  EXPECT_EQ(FindCodePage("koi8-r"), nullptr);
  EXPECT_NE(CodePageNames().find("windows-1252"), std::string::npos);
}

}  // namespace
}  // namespace script
