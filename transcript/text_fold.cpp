#include "transcript/text_fold.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace transcript {

namespace {

// U+00C0..U+017F: each letter's folded form, empty where the code point is
// kept as written (signs such as × and ÷).
constexpr std::array<const char*, 0x180 - 0xC0> kLatinFolds = {
    // U+00C0..U+00FF
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  //
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",  //
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  //
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",   //
    // U+0100..U+017F
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",    //
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",    //
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",    //
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",  //
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",    //
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",  //
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",    //
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",    //
};

// Writes `c` at `out`; returns the end.
char* PutCodePoint(uint32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Each ASCII byte folded: small letters, control characters (line breaks,
// tabs) as spaces.
constexpr std::array<char, 128> kAsciiFolds = [] {
  std::array<char, 128> folds{};
  for (int c = 0; c < 128; ++c) {
    folds[static_cast<size_t>(c)] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a'
                                                      : c < 0x20       ? ' '
                                                                       : c);
  }
  return folds;
}();

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Eight ASCII bytes folded at once, as kAsciiFolds folds each.
uint64_t FoldAsciiWord(uint64_t word) {
  // Every byte is below 0x80: adding to it never carries into the next.
  const uint64_t above_z = word + (0x7F - 'Z') * kOnes;
  const uint64_t from_a = word + (0x80 - 'A') * kOnes;
  const uint64_t capital = (from_a & ~above_z) & kHighBits;
  word |= capital >> 2;  // 0x20: the small letter
  const uint64_t control = ~(word + (0x80 - 0x20) * kOnes) & kHighBits;
  const uint64_t control_bytes = (control >> 7) * 0xFF;
  return (word & ~control_bytes) | (control_bytes & (0x20 * kOnes));
}

// Small letters of the Greek and Cyrillic capitals; everything else as is.
uint32_t SmallLetter(uint32_t c) {
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
  return c;
}

}  // namespace

void AppendFolded(std::string_view text, std::string& out) {
  // No fold is longer than what it folds (a two-byte letter becomes at most
  // two ASCII letters), so the text is written in place of a reserve.
  const size_t old_size = out.size();
  out.resize(old_size + text.size());
  char* const end = FoldTo(text, out.data() + old_size);
  out.resize(static_cast<size_t>(end - out.data()));
}

char* FoldTo(std::string_view text, char* put) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    if (i + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & kHighBits) == 0) {
        word = FoldAsciiWord(word);
        std::memcpy(put, &word, 8);
        put += 8;
        i += 8;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      *put++ = kAsciiFolds[byte];
      ++i;
      continue;
    }
    // A sequence's length from its lead byte; a broken one is kept as is.
    size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (i + length > size) length = 1;
    uint32_t c = length == 1   ? byte
                 : length == 2 ? byte & 0x1Fu
                 : length == 3 ? byte & 0x0Fu
                               : byte & 0x07u;
    bool valid = length > 1;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3Fu);
    }
    // Overlong forms are kept as written, so that re-encoding never grows.
    const size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (!valid || shortest != length) {
      *put++ = text[i];
      ++i;
      continue;
    }
    i += length;
    if (c >= 0x300 && c <= 0x36F) continue;  // combining marks
    if (c >= 0xC0 && c < 0x180) {
      if (const char* fold = kLatinFolds[c - 0xC0]; *fold) {
        while (*fold) *put++ = *fold++;
        continue;
      }
    }
    put = PutCodePoint(SmallLetter(c), put);
  }
  return put;
}

std::string Folded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendFolded(text, out);
  return out;
}

}  // namespace transcript
