#pragma once
// UTF-8 text, the program's one text form inside.
#include <cstddef>
#include <string>
#include <string_view>

namespace script {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

void AppendUtf8(std::string& out, char32_t code_point);

// The first `count` characters of UTF-8 text (every byte of a bad sequence
// counting as one), never cutting a character in two.
std::string_view FirstCharacters(std::string_view text, size_t count);

}  // namespace script
