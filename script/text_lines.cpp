#include "script/text_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "script/utf8.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace script {

namespace {

bool IsSpace(char c) { return IsTrimmedSpace(c); }

// Scripts run to tens of megabytes: they are searched eight bytes at a time.
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

uint64_t Word(const char* at) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The top bit of each byte of `word` that equals `byte`, and no other bit
// (no carry crosses from one byte to the next).
uint64_t BytesEqual(uint64_t word, char byte) {
  const uint64_t zero_where_equal = word ^ (kEveryByte * static_cast<unsigned char>(byte));
  return ~(((zero_where_equal & kLowBits) + kLowBits) | zero_where_equal | kLowBits);
}

// Where the first marked byte of a word lies in memory.
size_t FirstMarked(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(marks)) / 8;
  }
}

#ifdef __SSE2__
// Sixteen bytes at a time where the processor has the instructions: one
// bit per byte equal to `a` or `b`.
unsigned EitherMask16(const char* at, char a, char b) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i either =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b)));
  return static_cast<unsigned>(_mm_movemask_epi8(either));
}
#endif

// The first `a` or `b` in [at, end), or end.
const char* FindEitherIn(const char* at, const char* end, char a, char b) {
#ifdef __SSE2__
  if (end - at >= 16) {
    for (; end - at >= 16; at += 16) {
      const unsigned marks = EitherMask16(at, a, b);
      if (marks != 0) return at + std::countr_zero(marks);
    }
    if (at == end) return end;
    // The last bytes in one look: the sixteen before the end, of which
    // those already searched are left out.
    const auto searched = static_cast<unsigned>(16 - (end - at));
    const unsigned marks = EitherMask16(end - 16, a, b) >> searched;
    return marks != 0 ? at + std::countr_zero(marks) : end;
  }
#endif
  for (; end - at >= 8; at += 8) {
    const uint64_t word = Word(at);
    const uint64_t marks = BytesEqual(word, a) | BytesEqual(word, b);
    if (marks != 0) return at + FirstMarked(marks);
  }
  while (at < end && *at != a && *at != b) ++at;
  return at;
}

#ifdef __SSE2__
unsigned AnyOfMask16(const char* at, char a, char b, char c) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i any = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b))),
      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
  return static_cast<unsigned>(_mm_movemask_epi8(any));
}
#endif

}  // namespace

size_t LeadingDigitCount(std::string_view s) {
#ifdef __SSE2__
  if (s.size() >= 16) {
    // A digit less '0' is 0..9 unsigned: at most 9 exactly when it is one.
    const __m128i bytes = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data())),
                                       _mm_set1_epi8('0'));
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(9)), bytes);
    const auto others = ~static_cast<unsigned>(_mm_movemask_epi8(digits)) & 0xFFFFu;
    return static_cast<size_t>(std::countr_zero(others | 0x10000u));
  }
#endif
  size_t n = 0;
  while (n < s.size() && n < 16 && s[n] >= '0' && s[n] <= '9') ++n;
  return n;
}

bool HasAnyOf(std::string_view s, char a, char b, char c) {
  const char* at = s.data();
  const char* const end = at + s.size();
#ifdef __SSE2__
  if (end - at >= 16) {
    for (; end - at >= 16; at += 16) {
      if (AnyOfMask16(at, a, b, c) != 0) return true;
    }
    // The last bytes in one look, overlapping what was searched.
    return at != end && AnyOfMask16(end - 16, a, b, c) != 0;
  }
#endif
  for (; at < end; ++at) {
    if (*at == a || *at == b || *at == c) return true;
  }
  return false;
}

const char* FindLineBreak(const char* begin, const char* end) {
  return FindEitherIn(begin, end, '\n', '\r');
}

size_t FindEither(std::string_view s, char a, char b, size_t from) {
  if (from >= s.size()) return std::string_view::npos;
  const char* const end = s.data() + s.size();
  const char* const found = FindEitherIn(s.data() + from, end, a, b);
  return found == end ? std::string_view::npos : static_cast<size_t>(found - s.data());
}

uint64_t ByteMask64(const char* at, char byte) {
  uint64_t mask = 0;
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8(byte);
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
    mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))}
            << (16 * i);
  }
#else
  for (int i = 0; i < 64; ++i) mask |= uint64_t{at[i] == byte} << i;
#endif
  return mask;
}

size_t CountByte(std::string_view text, char byte) {
  const char* at = text.data();
  const char* const end = at + text.size();
  size_t count = 0;
#ifdef __SSE2__
  // Each match subtracts one (its compare is all ones) from a byte of the
  // sum; the sixteen byte sums are added up before any can pass 255.
  const __m128i wanted = _mm_set1_epi8(byte);
  while (end - at >= 16) {
    __m128i sums = _mm_setzero_si128();
    for (int round = 0; round < 255 && end - at >= 16; ++round, at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(halves)) +
             static_cast<size_t>(_mm_extract_epi16(halves, 4));
  }
#endif
  for (; end - at >= 8; at += 8) {
    // One bit per matching byte, moved to the bottom of its byte; the
    // multiplication sums the eight bytes into the top one.
    count += static_cast<size_t>(((BytesEqual(Word(at), byte) >> 7) * kEveryByte) >> 56);
  }
  for (; at < end; ++at) count += *at == byte ? 1 : 0;
  return count;
}

uint64_t LineBreaks::MarksAt(size_t block) const {
  const char* const at = text_.data() + block;
#ifdef __SSE2__
  if (block + 64 <= text_.size()) {
    uint64_t marks = 0;
    for (int i = 0; i < 4; ++i) {
      marks |= uint64_t{static_cast<uint16_t>(EitherMask16(at + 16 * i, '\n', '\r'))} << (16 * i);
    }
    return marks;
  }
#else
  if (block + 64 <= text_.size()) return ByteMask64(at, '\n') | ByteMask64(at, '\r');
#endif
  uint64_t marks = 0;
  for (size_t i = 0; block + i < text_.size(); ++i) {
    marks |= uint64_t{at[i] == '\n' || at[i] == '\r'} << i;
  }
  return marks;
}

void LineCursor::Advance() {
  if (at_ >= text_.size()) {
    // A text that ends with a line break has no empty line after it.
    has_line_ = false;
    line_ = {};
    return;
  }
  const size_t end = breaks_.From(at_);
  line_ = text_.substr(at_, end - at_);
  at_ += line_.size();
  if (at_ < text_.size()) {
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
  }
  ++number_;
  has_line_ = true;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimRight(s);
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  return s;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void SkipBlock(LineCursor& lines) {
  while (!lines.done() && !IsBlank(lines.line())) lines.Next();
}

void CueText::AddLine(std::string_view line) {
  if (!empty_ && text_.size() < kMaxCueBytes) text_ += '\r';
  empty_ = false;
  line = TrimRight(line);
  text_.append(line.substr(0, kMaxCueBytes - std::min(text_.size(), kMaxCueBytes)));
}

std::string CueText::Take() {
  text_.resize(CutCueText(text_).size());
  std::string text = std::move(text_);
  text_.clear();
  empty_ = true;
  return text;
}

std::string_view CueText::Finish() {
  text_.resize(CutCueText(text_).size());
  return text_;
}

void CueText::Clear() {
  text_.clear();
  empty_ = true;
}

std::string_view OneLineCueText(std::string_view line) {
  return CutCueText(TrimRight(line).substr(0, kMaxCueBytes));
}

std::string ReadBlockText(LineCursor& lines) {
  CueText text;
  return std::string(ReadBlockText(lines, text));
}

std::string_view ReadBlockText(LineCursor& lines, CueText& text) {
  text.Clear();
  for (; !lines.done() && !IsBlank(lines.line()); lines.Next()) text.AddLine(lines.line());
  return text.Finish();
}

size_t NextMark::From(size_t at) {
  const bool known = searched_from_ != std::string_view::npos && searched_from_ <= at &&
                     (found_ == std::string_view::npos || found_ >= at);
  if (!known) {
    found_ = text_.find(mark_, at);
    const size_t end = found_ == std::string_view::npos ? text_.size() : found_ + 1;
    bytes_searched_ += end > at ? end - at : 0;
    searched_from_ = at;
  }
  return found_;
}

}  // namespace script
