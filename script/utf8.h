#pragma once
// UTF-8 text, the program's one text form inside.
#include <cstddef>
#include <string>
#include <string_view>

namespace script {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The most characters of a cue's text kept, as written, in every format: a
// longer one is cut there (a one-line film of 200 MB would freeze the
// display). The bytes those characters take at most.
inline constexpr size_t kMaxCueCharacters = 4096;
inline constexpr size_t kMaxCueBytes = 4 * kMaxCueCharacters;

void AppendUtf8(std::string& out, char32_t code_point);

// The first `count` characters of UTF-8 text (every byte of a bad sequence
// counting as one), never cutting a character in two.
std::string_view FirstCharacters(std::string_view text, size_t count);
// A cue's text cut to kMaxCueCharacters.
inline std::string_view CutCueText(std::string_view text) {
  return FirstCharacters(text, kMaxCueCharacters);
}

}  // namespace script
