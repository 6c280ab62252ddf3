#pragma once
// How a script's bytes are text: decided once per file, then decoded to
// UTF-8. A byte-order mark decides first and is never part of the text;
// without one, bytes that are valid UTF-8 with at least one multi-byte
// sequence are UTF-8; anything else is in the ANSI code page. Bad
// sequences become U+FFFD, never a cut or a crash.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/text_buffer.h"

namespace script {

enum class Encoding { kUtf8, kUtf16Le, kUtf16Be, kAnsi };

// As `telvora-cue lint` prints it: "utf-8", "utf-16le", "utf-16be", "ansi".
const char* EncodingName(Encoding encoding);

Encoding DetectEncoding(std::string_view bytes);

// Turns text in the ANSI code page into UTF-8: the system's code page on
// Windows, a chosen single-byte table elsewhere.
using AnsiDecoder = std::function<std::string(std::string_view)>;

struct DecodedText {
  std::string utf8;
  Encoding encoding = Encoding::kAnsi;
  // UTF-16 with an odd byte at the end: the file was cut inside a
  // character; the byte is left out of the text.
  bool cut_off_character = false;
};

// Text offsets are 32-bit: the most bytes a script's text may take once
// decoded to UTF-8.
inline constexpr uint64_t kMaxDecodedSize = 0xFFFFFFFF;
// Whether a file of `byte_count` bytes, `non_ascii_count` of them 0x80 or
// over, decodes within kMaxDecodedSize whatever those bytes are: a byte of
// a code page may become three, two bytes of UTF-16 three, and a bad UTF-8
// byte three (U+FFFD). Decided from the sizes alone, before decoding.
bool DecodedSizeFits(uint64_t byte_count, uint64_t non_ascii_count, Encoding encoding);
// The bytes 0x80 or over in `bytes`.
uint64_t CountNonAscii(std::string_view bytes);
// DecodedSizeFits for the bytes themselves; they are counted only when
// their size alone cannot tell.
bool DecodedSizeFits(std::string_view bytes);

// The whole file as UTF-8, without its byte-order mark.
DecodedText DecodeScriptBytes(std::string bytes, const AnsiDecoder& decode_ansi);

// The same in a buffer: UTF-8 and plain ASCII stay the bytes read (a mark
// is only stepped over); ANSI and UTF-16 are decoded, the one copy made.
struct DecodedBuffer {
  base::TextBuffer utf8;
  Encoding encoding = Encoding::kAnsi;
  bool cut_off_character = false;
};
DecodedBuffer DecodeScriptBuffer(base::TextBuffer bytes, const AnsiDecoder& decode_ansi);

// The decoders themselves.
std::string Utf8Repaired(std::string_view bytes);
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian);

}  // namespace script
