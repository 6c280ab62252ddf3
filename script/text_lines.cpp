#include "script/text_lines.h"

#include <algorithm>
#include <cstring>

namespace script {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
}  // namespace

void LineCursor::Advance() {
  if (at_ >= text_.size()) {
    // A text that ends with a line break has no empty line after it.
    has_line_ = false;
    line_ = {};
    return;
  }
  const char* begin = text_.data() + at_;
  const size_t rest = text_.size() - at_;
  const void* lf = std::memchr(begin, '\n', rest);
  const void* cr = std::memchr(begin, '\r', lf ? static_cast<const char*>(lf) - begin : rest);
  const char* end = static_cast<const char*>(cr ? cr : (lf ? lf : begin + rest));
  line_ = std::string_view(begin, static_cast<size_t>(end - begin));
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

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace script
