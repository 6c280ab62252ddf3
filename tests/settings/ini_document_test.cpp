// The settings text as a document: what reads, what fails whole, and that a
// rewrite keeps everything the program did not set.
#include "settings/ini_document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"

namespace {

using settings::IniDocument;

// For texts that must read. It drops the notices, so tests that look at them call Parse
// themselves.
IniDocument Parsed(const std::string& text) {
  IniDocument::ParseResult result = IniDocument::Parse(text);
  EXPECT_TRUE(result.document) << result.failure.reason << " on line " << result.failure.line;
  // A failed parse has been reported above; the empty document lets the calling test go on without
  // reading an empty optional.
  return result.document.value_or(IniDocument{});
}

// Uneven spacing, both comment signs, an unknown key and an unknown section, so that a rewrite
// which tidies anything up shows as a difference.
const std::string kUserFile =
    "; written by hand\n"
    "[cues]\n"
    "size = 30\n"
    "  colour=#FF8800  \n"
    "future_key = kept as it is\n"
    "\n"
    "# a section this version does not know\n"
    "[Later Feature]\n"
    "mode = fancy ; not a comment\n";

TEST(IniDocument, ReadsSectionsKeysAndValuesTrimmed) {
  const IniDocument document = Parsed(kUserFile);
  EXPECT_EQ(document.Get("cues", "size"), "30");
  EXPECT_EQ(document.Get("cues", "colour"), "#FF8800");
  // Names in any case; a ';' inside a value is part of it (colours start with '#').
  EXPECT_EQ(document.Get("CUES", "Size"), "30");
  EXPECT_EQ(document.Get("later feature", "mode"), "fancy ; not a comment");
  // The key mode exists, but in another section; a lookup must not reach across sections.
  EXPECT_EQ(document.Get("cues", "mode"), std::nullopt);
  EXPECT_EQ(document.Get("panel", "size"), std::nullopt);
  // Keys come in the order of the file, not sorted.
  EXPECT_EQ(document.Keys("cues"), (std::vector<std::string>{"size", "colour", "future_key"}));
}

TEST(IniDocument, RewriteWithoutChangesGivesTheSameText) {
  EXPECT_EQ(Parsed(kUserFile).Text(), kUserFile);
  // The byte-order mark, the CR LF ends and the blank line must survive the rewrite, not just be
  // accepted on reading.
  const std::string crlf_with_mark = "\xEF\xBB\xBF[cues]\r\nsize = 30\r\n\r\n; end\r\n";
  EXPECT_EQ(Parsed(crlf_with_mark).Text(), crlf_with_mark);
}

TEST(IniDocument, SettingChangesOnlyItsLineAndKeepsUnknownKeysInOrder) {
  IniDocument document = Parsed(kUserFile);
  // Only the value is replaced; the spaces around '=' stay.
  document.Set("cues", "size", "32");
  // A new key goes behind the section's last key, before the blank line, so that it does not end
  // up under the comment of the next section.
  document.Set("cues", "bold", "true");
  // A section not yet there is added at the end, after a blank line.
  document.Set("panel", "left", "100");
  EXPECT_EQ(document.Text(),
            "; written by hand\n"
            "[cues]\n"
            "size = 32\n"
            "  colour=#FF8800  \n"
            "future_key = kept as it is\n"
            "bold = true\n"
            "\n"
            "# a section this version does not know\n"
            "[Later Feature]\n"
            "mode = fancy ; not a comment\n"
            "\n"
            "[panel]\n"
            "left = 100\n");
  // The same value set again leaves the line as the user wrote it.
  document.Set("CUES", "Colour", "#FF8800");
  EXPECT_NE(document.Text().find("  colour=#FF8800  \n"), std::string::npos);
}

TEST(IniDocument, NewDocumentAndSetValuesReadBack) {
  IniDocument document;
  // Set trims the value as reading does. Otherwise the line feed would end up in the file and the
  // spaces would be lost on the next read, leaving the two documents unequal.
  document.Set("cues", "font", "  DejaVu Sans\n");
  document.Set("cues", "size", "24");
  EXPECT_EQ(document.Text(), "[cues]\nfont = DejaVu Sans\nsize = 24\n");
  const IniDocument again = Parsed(document.Text());
  EXPECT_EQ(again.Get("cues", "font"), "DejaVu Sans");
  EXPECT_EQ(again, document);
  EXPECT_TRUE(document.Remove("cues", "font"));
  // Remove returns whether there was a key to remove, so a second call gives false.
  EXPECT_FALSE(document.Remove("cues", "font"));
  EXPECT_EQ(document.Text(), "[cues]\nsize = 24\n");
}

TEST(IniDocument, NamesThatCannotBeWrittenAreRefused) {
  IniDocument document;
  // Each name would read back as something else: "a]b" closes the header early, " cues" loses its
  // space to trimming, and a line feed starts a new line.
  for (const char* section : {"", "a]b", " cues", "a\nb"}) {
    EXPECT_THROW(document.Set(section, "key", "v"), base::Failure) << section;
  }
  // "a=b" would read back as the key a, "[key" as a section, ";key" and "#key" as comments, and
  // "key " without its space.
  for (const char* key : {"", "a=b", "[key", ";key", "#key", "key ", "a\rb"}) {
    EXPECT_THROW(document.Set("cues", key, "v"), base::Failure) << key;
  }
  // The refusal comes before any change: not even the header [cues] was added for the bad keys.
  EXPECT_EQ(document.Text(), "");
}

TEST(IniDocument, DuplicateKeyLastCountsAndSettingItLeavesOneLine) {
  IniDocument::ParseResult result =
      IniDocument::Parse("[cues]\nsize = 20\nbold = no\n[other]\nx = 1\n[cues]\nSIZE = 28\n");
  ASSERT_TRUE(result.document);
  EXPECT_EQ(result.document->Get("cues", "size"), "28");
  ASSERT_EQ(result.notices.size(), 1u);
  // Names the key as its last line spells it, SIZE, while both line numbers count from the top of
  // the file.
  EXPECT_EQ(result.notices[0], "[cues] SIZE is given twice (line 2 and line 7); the last one counts");
  result.document->Set("cues", "size", "30");
  EXPECT_EQ(result.document->Text(), "[cues]\nbold = no\n[other]\nx = 1\n[cues]\nSIZE = 30\n");
}

TEST(IniDocument, KeyBeforeAnySectionIsKeptButNotRead) {
  // Only a notice, not a failure: the document is still there and the line is written back in its
  // place.
  const IniDocument::ParseResult result = IniDocument::Parse("size = 30\n[cues]\nbold = no\n");
  ASSERT_TRUE(result.document);
  EXPECT_EQ(result.document->Get("cues", "size"), std::nullopt);
  EXPECT_EQ(result.notices,
            (settings::Notices{"line 1: 'size' is outside any section; it is kept but not used"}));
  EXPECT_EQ(result.document->Text(), "size = 30\n[cues]\nbold = no\n");
}

struct FailingText {
  const char* what;
  std::string text;
  // Counted from 1; 0 when no single line is to blame, as for a text that is too large.
  size_t line;
  std::string reason;
};

class FailingTexts : public ::testing::TestWithParam<FailingText> {};

TEST_P(FailingTexts, FailWholeNamingTheLine) {
  const FailingText& c = GetParam();
  const IniDocument::ParseResult result = IniDocument::Parse(c.text);
  // One bad line leaves no document at all, not the part read before it.
  EXPECT_FALSE(result.document);
  EXPECT_EQ(result.failure.line, c.line);
  EXPECT_EQ(result.failure.reason, c.reason);
}

// Texts holding NUL bytes are built with an explicit length, as a plain literal would end at the
// first NUL and the case would test a shorter text.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingTexts,
    ::testing::Values(
        FailingText{"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1,
                    "text that is not UTF-8"},
        FailingText{"binary", std::string("\x01\x02\x03\x04\0\0", 6), 1,
                    "a control character (binary data?)"},
        FailingText{"a NUL in a value", std::string("[cues]\nsize = 2\0 4\n", 18), 2,
                    "a control character (binary data?)"},
        FailingText{"a lone CR", "[cues]\rsize = 24\n", 1, "a control character (binary data?)"},
        FailingText{"Latin-1, not UTF-8", "[cues]\nfont = Caf\xE9\n", 2, "text that is not UTF-8"},
        FailingText{"an overlong slash", "[cues]\n\nfont = \xC0\xAF\n", 3, "text that is not UTF-8"},
        FailingText{"a surrogate", "[cues]\nfont = \xED\xA0\x80\n", 2, "text that is not UTF-8"},
        FailingText{"a cut sequence at the end", "[cues]\nfont = \xE2\x82", 2,
                    "text that is not UTF-8"},
        FailingText{"a line of words", "[cues]\nsize 24\n", 2,
                    "neither a section, a \"key = value\" nor a comment"},
        FailingText{"an open section", "[cues\nsize = 24\n", 1,
                    "'[' starts no section name \"[name]\""},
        FailingText{"an empty section", "[ ]\n", 1, "'[' starts no section name \"[name]\""},
        FailingText{"a value without a key", "[cues]\n = 24\n", 2, "a value without a key"},
        FailingText{"more than a settings file holds",
                    "[cues]\nfont = " + std::string(settings::kMaxSettingsBytes, 'a') + "\n", 0,
                    "larger than 1024 KiB"}),
    [](const auto& param_info) {
      std::string name;
      for (const char c : std::string(param_info.param.what)) {
        // Test names may hold just letters, digits and underscores, so "a NUL in a value" becomes
        // aNULinavalue; two descriptions must not shrink to the same name. The cast matters
        // because isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

TEST(IniDocument, TextsThatReadWithoutNotices) {
  struct Case {
    std::string text;
    // Empty optional when the key is absent, "" when it is there without a value, as in "size =".
    std::optional<std::string> size;
  };
  // 512,000 bytes on one line: long, but below the limit of 1024 KiB for the whole text.
  const std::string long_value(500 * 1024, 'x');
  for (const Case& c : std::vector<Case>{
           {"", std::nullopt},
           {"\n\n  \t\n", std::nullopt},
           {"\xEF\xBB\xBF[cues]\nsize = 24\n", "24"},
           {"[cues]\r\nsize = 24\r\n", "24"},
           {"[cues]\nsize = 24", "24"},
           {"[cues]\nsize =\n", ""},
           {"[cues]\nfont = Été\tà Paris\n", std::nullopt},
           {"[cues]\nsize = " + long_value + "\n", long_value},
       }) {
    const IniDocument::ParseResult result = IniDocument::Parse(c.text);
    // Stops before the document is read below; the cut at 40 bytes keeps the long value out of the
    // message.
    ASSERT_TRUE(result.document) << c.text.substr(0, 40);
    EXPECT_TRUE(result.notices.empty());
    EXPECT_EQ(result.document->Get("cues", "size"), c.size);
  }
  // The tab inside the value stays; trimming works on the ends alone, and a tab is not refused as
  // a control character.
  EXPECT_EQ(Parsed("[cues]\nfont = Été\tà Paris\n").Get("cues", "font"), "Été\tà Paris");
}

}  // namespace
