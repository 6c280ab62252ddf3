#pragma once
// Single-byte code pages for reading ANSI scripts without the system's help
// (`telvora-cue`, the native build): the upper half of each as Unicode.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace script {

struct CodePage {
  const char* name;  // as `--encoding` takes it, e.g. "windows-1252"
  std::array<char16_t, 128> upper;
};

// The table named (case ignored), or null.
const CodePage* FindCodePage(std::string_view name);
// Every table, in the order the choices list them.
std::span<const CodePage> AllCodePages();
// Every table's name, for messages.
std::string CodePageNames();

std::string DecodeSingleByte(std::string_view bytes, const CodePage& page);
// The same with the table named; raises base::Failure for a name it does
// not know.
std::string DecodeSingleByte(std::string_view bytes, const std::string& page_name);

inline constexpr const char* kDefaultCodePage = "windows-1252";

}  // namespace script
