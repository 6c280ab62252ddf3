#include "script/locale_code_page.h"

#include <string>

namespace script {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A character-set name as the tables spell it: "cp1251", "windows1251" and
// "ansi-1251" are "windows-1251"; "iso8859-15", "iso_8859-15" and
// "iso885915" are "iso-8859-15"; anything else only lower case.
std::string TableName(std::string_view charset) {
  const std::string name = Lower(charset);
  const std::string_view view = name;
  for (const std::string_view prefix : {"windows-", "windows", "cp", "ansi-", "ansi"}) {
    if (view.starts_with(prefix) && AllDigits(view.substr(prefix.size()))) {
      return "windows-" + std::string(view.substr(prefix.size()));
    }
  }
  for (const std::string_view prefix :
       {"iso-8859-", "iso_8859-", "iso8859-", "iso-8859", "iso_8859", "iso8859"}) {
    if (view.starts_with(prefix) && AllDigits(view.substr(prefix.size()))) {
      return "iso-8859-" + std::string(view.substr(prefix.size()));
    }
  }
  return name;
}

}  // namespace

const CodePage* CodePageOfLocale(const LocaleVariables& locale) {
  std::string_view value = locale.lang;
  if (!locale.lc_all.empty()) {
    value = locale.lc_all;
  } else if (!locale.lc_ctype.empty()) {
    value = locale.lc_ctype;
  }
  const size_t dot = value.find('.');
  if (dot == std::string_view::npos) {
    // glibc's euro locales without a set ("de_DE@euro") are ISO-8859-15.
    return value.ends_with("@euro") ? FindCodePage("iso-8859-15") : nullptr;
  }
  std::string_view charset = value.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  return FindCodePage(TableName(charset));
}

}  // namespace script
