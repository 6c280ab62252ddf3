#pragma once
// The ANSI code page a POSIX locale names, for old scripts on Linux: the
// character set of "language_TERRITORY.charset@modifier" when it is one of
// the single-byte tables (CP1251, windows-1251, ISO-8859-15, ...).
#include <string_view>

#include "script/code_pages.h"

namespace script {

// The locale's values as the environment gives them (empty when unset).
struct LocaleVariables {
  std::string_view lc_all;
  std::string_view lc_ctype;
  std::string_view lang;
};

// The table for the locale that decides character types (LC_ALL, then
// LC_CTYPE, then LANG: the first that is set), or null when it names none
// of the tables (UTF-8, "C", an unknown set).
const CodePage* CodePageOfLocale(const LocaleVariables& locale);

}  // namespace script
