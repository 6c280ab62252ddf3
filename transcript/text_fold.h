#pragma once
// Text folded for a search that ignores case and accents: "Résumé" and
// "RESUME" both fold to "resume". Latin letters lose their marks (ß is "ss",
// æ "ae", œ "oe"), Latin, Greek and Cyrillic capitals become small letters,
// combining marks go and line breaks, tabs and other control characters
// read as spaces. Other text stays as it
// is, so a search in any script still finds its exact letters.
#include <string>
#include <string_view>

namespace transcript {

// Appends `text` (UTF-8) folded to `out`.
void AppendFolded(std::string_view text, std::string& out);
// Writes `text` folded at `out`, which has room for text.size() bytes (a
// fold is never longer); returns the end of what was written.
char* FoldTo(std::string_view text, char* out);
std::string Folded(std::string_view text);

}  // namespace transcript
