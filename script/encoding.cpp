#include "script/encoding.h"

#include <cstdint>
#include <cstring>

#include "script/utf8.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace script {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The length of the valid UTF-8 sequence at `at` (1..4), or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF
// included).
size_t SequenceLength(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Skips plain ASCII 64 bytes at a time where the processor has the
// instructions, else eight: most of a script is ASCII.
size_t NextNonAscii(std::string_view s, size_t at) {
#ifdef __SSE2__
  while (at + 64 <= s.size()) {
    const auto load = [&s, at](size_t i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at + i));
    };
    const __m128i any = _mm_or_si128(_mm_or_si128(load(0), load(16)), _mm_or_si128(load(32), load(48)));
    if (_mm_movemask_epi8(any) != 0) break;
    at += 64;
  }
#endif
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  while (at + 8 <= s.size()) {
    uint64_t word = 0;
    std::memcpy(&word, s.data() + at, 8);
    if (word & kHighBits) break;
    at += 8;
  }
  while (at < s.size() && static_cast<unsigned char>(s[at]) < 0x80) ++at;
  return at;
}

// Whether `s` is valid UTF-8, and whether it holds a multi-byte sequence.
struct Utf8Check {
  bool valid = true;
  bool multi_byte = false;
};
Utf8Check CheckUtf8(std::string_view s) {
  Utf8Check check;
  for (size_t at = NextNonAscii(s, 0); at < s.size(); at = NextNonAscii(s, at)) {
    const size_t length = SequenceLength(s, at);
    if (length == 0) return {false, check.multi_byte};
    check.multi_byte = true;
    at += length;
  }
  return check;
}

}  // namespace

const char* EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8: return "utf-8";
    case Encoding::kUtf16Le: return "utf-16le";
    case Encoding::kUtf16Be: return "utf-16be";
    case Encoding::kAnsi: return "ansi";
  }
  return "ansi";
}

namespace {

// The encoding, and for ANSI whether every byte is ASCII: one pass over
// text without a mark.
struct Detected {
  Encoding encoding;
  bool plain_ascii;
};
Detected Detect(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return {Encoding::kUtf8, false};
  if (bytes.starts_with(kUtf16LeMark)) return {Encoding::kUtf16Le, false};
  if (bytes.starts_with(kUtf16BeMark)) return {Encoding::kUtf16Be, false};
  const Utf8Check check = CheckUtf8(bytes);
  if (check.valid && check.multi_byte) return {Encoding::kUtf8, false};
  // Valid without a multi-byte sequence: no byte is 0x80 or over.
  return {Encoding::kAnsi, check.valid};
}

}  // namespace

Encoding DetectEncoding(std::string_view bytes) { return Detect(bytes).encoding; }

std::string Utf8Repaired(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t at = 0;
  while (at < s.size()) {
    const size_t plain = NextNonAscii(s, at);
    out.append(s.substr(at, plain - at));
    at = plain;
    if (at >= s.size()) break;
    const size_t length = SequenceLength(s, at);
    if (length == 0) {
      AppendUtf8(out, kReplacementCharacter);
      ++at;
    } else {
      out.append(s.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::string_view s, bool big_endian) {
  std::string out;
  out.reserve(s.size());
  const auto unit = [&](size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(s[i]);
    const auto b = static_cast<unsigned char>(s[i + 1]);
    return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  size_t at = 0;
  while (at + 1 < s.size()) {
    const char16_t u = unit(at);
    at += 2;
    if (u >= 0xD800 && u <= 0xDBFF && at + 1 < s.size()) {
      const char16_t low = unit(at);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        at += 2;
        AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
  }
  if (at < s.size()) AppendUtf8(out, kReplacementCharacter);  // an odd last byte
  return out;
}

bool DecodedSizeFits(uint64_t byte_count, uint64_t non_ascii_count, Encoding encoding) {
  // Each term is at most 3 * 2^32: no overflow in 64 bits.
  uint64_t most = byte_count;
  switch (encoding) {
    case Encoding::kUtf8:
    case Encoding::kAnsi: most = byte_count - non_ascii_count + 3 * non_ascii_count; break;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: most = byte_count / 2 * 3 + 3; break;
  }
  return byte_count <= kMaxDecodedSize && most <= kMaxDecodedSize;
}

uint64_t CountNonAscii(std::string_view bytes) {
  uint64_t count = 0;
  for (size_t at = NextNonAscii(bytes, 0); at < bytes.size(); at = NextNonAscii(bytes, at + 1)) {
    ++count;
  }
  return count;
}

bool DecodedSizeFits(std::string_view bytes) {
  // Below a third of the limit nothing needs a look.
  if (uint64_t{bytes.size()} <= kMaxDecodedSize / 3) return true;
  const Encoding encoding = DetectEncoding(bytes);
  // Valid UTF-8 without a mark is kept as it is.
  if (encoding == Encoding::kUtf8 && !bytes.starts_with(kUtf8Mark)) {
    return DecodedSizeFits(bytes.size(), 0, encoding);
  }
  return DecodedSizeFits(bytes.size(), CountNonAscii(bytes), encoding);
}

DecodedText DecodeScriptBytes(std::string bytes, const AnsiDecoder& decode_ansi) {
  DecodedBuffer buffer = DecodeScriptBuffer(base::TextBuffer(std::move(bytes)), decode_ansi);
  DecodedText decoded;
  decoded.utf8 = std::move(buffer.utf8).TakeString();
  decoded.encoding = buffer.encoding;
  decoded.cut_off_character = buffer.cut_off_character;
  return decoded;
}

DecodedBuffer DecodeScriptBuffer(base::TextBuffer bytes, const AnsiDecoder& decode_ansi) {
  DecodedBuffer decoded;
  const std::string_view view = bytes.view();
  const Detected detected = Detect(view);
  decoded.encoding = detected.encoding;
  switch (decoded.encoding) {
    case Encoding::kUtf8:
      // Without a mark the bytes were found valid already; with one, valid
      // text only loses the mark, not copied.
      if (!view.starts_with(kUtf8Mark)) {
        decoded.utf8 = std::move(bytes);
      } else if (CheckUtf8(view.substr(kUtf8Mark.size())).valid) {
        bytes.DropFront(kUtf8Mark.size());
        decoded.utf8 = std::move(bytes);
      } else {
        decoded.utf8 = base::TextBuffer(Utf8Repaired(view.substr(kUtf8Mark.size())));
      }
      break;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      std::string_view units = view.substr(kUtf16LeMark.size());
      decoded.cut_off_character = units.size() % 2 != 0;
      if (decoded.cut_off_character) units.remove_suffix(1);
      decoded.utf8 = base::TextBuffer(Utf16ToUtf8(units, decoded.encoding == Encoding::kUtf16Be));
      break;
    }
    case Encoding::kAnsi:
      // Plain ASCII reads the same in every code page: no copy.
      if (detected.plain_ascii) {
        decoded.utf8 = std::move(bytes);
      } else {
        decoded.utf8 = base::TextBuffer(decode_ansi(view));
      }
      break;
  }
  return decoded;
}

}  // namespace script
