/*
 * Encodes single code points as UTF-8 and cuts UTF-8 text after a number of characters. Neither
 * function fails on bad input: encoding substitutes the replacement character, and cutting steps
 * over a malformed byte as one character.
 */
#include "script/utf8.h"

namespace script {

void AppendUtf8(std::string& out, char32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) c = kReplacementCharacter;  // never a character alone
  if (c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string_view FirstCharacters(std::string_view text, size_t count) {
  if (text.size() <= count) return text;  // never more characters than bytes
  size_t at = 0;
  for (size_t n = 0; n < count && at < text.size(); ++n) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    // Only whole continuation bytes make one character with their lead.
    size_t taken = 1;
    while (taken < length && at + taken < text.size() &&
           (static_cast<unsigned char>(text[at + taken]) & 0xC0) == 0x80) {
      ++taken;
    }
    // An incomplete sequence advances by its lead byte alone, so the bytes after it are judged
    // afresh: E2 41 counts as two characters, and the 41 is not swallowed.
    at += taken == length ? length : 1;
  }
  return text.substr(0, at);
}

}  // namespace script
