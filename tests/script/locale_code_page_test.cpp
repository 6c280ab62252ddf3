// The ANSI code page taken from the locale on Linux.
#include "script/locale_code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace script {
namespace {

TEST(CodePageOfLocale, NamesTheTableOfTheLocalesCharacterSet) {
  struct Case {
    LocaleVariables locale;
    const char* table;  // nullptr: none (the caller keeps windows-1252)
  };
  const std::vector<Case> cases = {
      {{"", "", "ru_RU.CP1251"}, "windows-1251"},
      {{"", "", "ru_RU.cp1251"}, "windows-1251"},
      {{"", "", "bg_BG.windows-1251"}, "windows-1251"},
      {{"", "", "pl_PL.Windows1250"}, "windows-1250"},
      {{"", "", "de_DE.ISO-8859-15@euro"}, "iso-8859-15"},
      {{"", "", "fr_FR.ISO8859-1"}, "iso-8859-1"},
      {{"", "", "fr_FR.iso88591"}, "iso-8859-1"},
      {{"", "", "es_ES.ISO_8859-15"}, "iso-8859-15"},
      {{"", "", "de_DE@euro"}, "iso-8859-15"},
      // Sets none of the tables is: the caller's default stays.
      {{"", "", "en_US.UTF-8"}, nullptr},
      {{"", "", "C"}, nullptr},
      {{"", "", "POSIX"}, nullptr},
      {{"", "", "C.UTF-8"}, nullptr},
      {{"", "", "el_GR.ISO-8859-7"}, nullptr},
      {{"", "", "ja_JP.eucJP"}, nullptr},
      {{"", "", "en_US.CP"}, nullptr},
      {{"", "", "en_US."}, nullptr},
      {{"", "", ""}, nullptr},
      // LC_ALL over LC_CTYPE over LANG; an empty one counts as unset.
      {{"ru_RU.CP1251", "en_US.UTF-8", "pl_PL.CP1250"}, "windows-1251"},
      {{"", "ru_RU.CP1251", "pl_PL.CP1250"}, "windows-1251"},
      {{"", "en_US.UTF-8", "ru_RU.CP1251"}, nullptr},
      {{"C", "", "ru_RU.CP1251"}, nullptr},
  };
  for (const Case& c : cases) {
    const CodePage* page = CodePageOfLocale(c.locale);
    const std::string what = std::string(c.locale.lc_all) + " | " + std::string(c.locale.lc_ctype) +
                             " | " + std::string(c.locale.lang);
    if (c.table == nullptr) {
      EXPECT_EQ(page, nullptr) << what << " gave " << page->name;
    } else {
      ASSERT_NE(page, nullptr) << what;
      EXPECT_STREQ(page->name, c.table) << what;
    }
  }
}

TEST(CodePageOfLocale, TakesAnyTableTheReaderKnowsByItsOwnName) {
  for (const CodePage& page : AllCodePages()) {
    EXPECT_EQ(CodePageOfLocale({"", "", std::string("xx_XX.") + page.name}), &page) << page.name;
  }
  // KOI8-R as the reader knows it, if it does.
  EXPECT_EQ(CodePageOfLocale({"", "", "ru_RU.KOI8-R"}), FindCodePage("koi8-r"));
}

}  // namespace
}  // namespace script
