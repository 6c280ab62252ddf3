/*
 * Splits the filter at the bars and walks the fields in pairs, cleaning each description and
 * rebuilding its pattern list before the pairs are joined again. A pair with no patterns is
 * dropped, and a last field without a partner is ignored.
 */
#include "ui/qt/open_dialog_filter.h"

#include <vector>

namespace ui::qt {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    // Empty pieces are kept, so "A||B|*.b" still pairs B with its own pattern.
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string QtFileDialogFilter(const std::string& filter) {
  if (filter.empty()) return {};
  const std::vector<std::string> fields = Split(filter, '|');
  std::string out;
  for (size_t i = 0; i + 1 < fields.size(); i += 2) {
    std::string description = fields[i];
    if (!description.empty() && description.back() == ')') {
      // "Text (*.txt)" is cut to "Text " here and trimmed below.
      const size_t open = description.rfind('(');
      if (open != std::string::npos) description.resize(open);
    }
    description = Trimmed(description);
    std::string patterns;
    for (const std::string& raw : Split(fields[i + 1], ';')) {
      std::string pattern = Trimmed(raw);
      if (pattern.empty()) continue;
      if (pattern == "*.*") pattern = "*";
      if (!patterns.empty()) patterns += ' ';
      patterns += pattern;
    }
    if (patterns.empty()) continue;
    if (!out.empty()) out += ";;";
    // Without a description the patterns stand in for it: "|*.a;*.b" gives "*.a *.b (*.a *.b)".
    out += (description.empty() ? patterns : description) + " (" + patterns + ")";
  }
  return out;
}

}  // namespace ui::qt
