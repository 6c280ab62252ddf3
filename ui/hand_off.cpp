/*
 * Packs a path to be sent to another running copy and checks what arrives before it is used.
 * FramePath builds a length-prefixed UTF-8 frame, and PathFrameReader takes it apart again from
 * pieces of whatever size, keeping its progress between calls. ReadWidePathPayload handles a
 * UTF-16 payload that arrives whole. IsPathText is applied at both ends of a frame, so the sender
 * cannot build one whose text the reader would refuse.
 */
#include "ui/hand_off.h"

#include <cstring>

#include "base/failure.h"

namespace ui {

namespace {
constexpr size_t kLengthBytes = 4;
}  // namespace

// A lone 0 unit (2 bytes) is valid and gives an empty path; six bytes holding two letters and the
// terminator give two units.
std::optional<std::u16string> ReadWidePathPayload(const void* bytes, size_t byte_count) {
  if (bytes == nullptr || byte_count == 0 || byte_count % 2 != 0) return std::nullopt;
  const size_t units = byte_count / 2;
  if (units > kMaxHandOffPathUnits + 1) return std::nullopt;
  std::u16string text(units, u'\0');
  // Copied out: the system's buffer need not be aligned for char16_t.
  std::memcpy(text.data(), bytes, byte_count);
  if (text.back() != u'\0') return std::nullopt;
  text.pop_back();
  if (text.find(u'\0') != std::u16string::npos) return std::nullopt;
  return text;
}

bool IsPathText(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == 0) return false;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t extra = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07u;
    } else {
      return false;
    }
    // The text ends inside a sequence: with 3 bytes in all and a two-byte lead at index 2, 3 - 2
    // <= 1 refuses it before text[3] is read.
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      // E2 82 AC builds 0x2, then 0x82, then 0x20AC, which is above the three-byte minimum of
      // 0x800.
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string FramePath(std::string_view utf8_path) {
  if (utf8_path.size() > kMaxHandOffPathBytes) {
    throw base::Failure("The path is too long to hand over: " + std::string(utf8_path.substr(0, 60)) +
                        "...");
  }
  if (!IsPathText(utf8_path)) {
    throw base::Failure("The path cannot be handed over (not UTF-8 text): " +
                        std::string(utf8_path));
  }
  const auto length = static_cast<uint32_t>(utf8_path.size());
  std::string frame;
  frame.reserve(kLengthBytes + utf8_path.size());
  // A length of 300 goes out as 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) {
    frame.push_back(static_cast<char>((length >> shift) & 0xFFu));
  }
  frame.append(utf8_path);
  return frame;
}

PathFrameReader::State PathFrameReader::Refuse() {
  path_.clear();
  state_ = State::kRefused;
  return state_;
}

PathFrameReader::State PathFrameReader::Feed(std::string_view bytes) {
  if (state_ == State::kRefused) return state_;
  if (state_ == State::kComplete) return bytes.empty() ? state_ : Refuse();
  while (!length_ && !bytes.empty()) {
    header_.push_back(bytes.front());
    bytes.remove_prefix(1);
    if (header_.size() == kLengthBytes) {
      uint32_t length = 0;
      for (const char c : header_) length = (length << 8) | static_cast<unsigned char>(c);
      // Checked before a path byte is stored, so a huge announced length cannot make path_ grow
      // past the cap.
      if (length > kMaxHandOffPathBytes) return Refuse();
      length_ = length;
    }
  }
  if (!length_) return state_;
  // path_ never exceeds *length_, so this cannot wrap. For length 0 nothing is missing, and the
  // frame completes with its fourth header byte.
  const size_t missing = *length_ - path_.size();
  if (bytes.size() > missing) return Refuse();
  path_.append(bytes);
  if (path_.size() < *length_) return state_;
  if (!IsPathText(path_)) return Refuse();
  state_ = State::kComplete;
  return state_;
}

}  // namespace ui
