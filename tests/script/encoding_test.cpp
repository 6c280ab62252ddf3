// Deciding a script's encoding and decoding it to UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "script/code_pages.h"
#include "script/encoding.h"

namespace script {
namespace {

std::string Windows1252(std::string_view bytes) {
  return DecodeSingleByte(bytes, *FindCodePage(kDefaultCodePage));
}

TEST(EncodingTest, DecisionTable) {
  const struct {
    const char* name;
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
      {"UTF-16 odd last byte", std::string("\xFF\xFE" "A\0B", 5), Encoding::kUtf16Le,
       "A\xEF\xBF\xBD"},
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
  EXPECT_EQ(DecodeScriptBytes(std::string(1000, 'a'), counting).utf8, std::string(1000, 'a'));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(DecodeScriptBytes("\xE9", counting).utf8, "\xC3\xA9");
  EXPECT_EQ(calls, 1);
}

TEST(EncodingTest, NamesAsLintPrintsThem) {
  EXPECT_STREQ(EncodingName(Encoding::kUtf8), "utf-8");
  EXPECT_STREQ(EncodingName(Encoding::kUtf16Le), "utf-16le");
  EXPECT_STREQ(EncodingName(Encoding::kUtf16Be), "utf-16be");
  EXPECT_STREQ(EncodingName(Encoding::kAnsi), "ansi");
}

TEST(CodePageTest, TablesByName) {
  ASSERT_NE(FindCodePage("WINDOWS-1251"), nullptr);
  EXPECT_EQ(DecodeSingleByte("\xCF\xF0\xE8", *FindCodePage("windows-1251")),
            "\xD0\x9F\xD1\x80\xD0\xB8");
  EXPECT_EQ(DecodeSingleByte("\xA4", *FindCodePage("iso-8859-15")), "\xE2\x82\xAC");
  EXPECT_EQ(DecodeSingleByte("\xA4", *FindCodePage("iso-8859-1")), "\xC2\xA4");
  // A byte the page leaves undefined.
  EXPECT_EQ(DecodeSingleByte("\x81", *FindCodePage("windows-1250")), "\xEF\xBF\xBD");
  EXPECT_EQ(FindCodePage("koi8-r"), nullptr);
  EXPECT_NE(CodePageNames().find("windows-1252"), std::string::npos);
}

}  // namespace
}  // namespace script
