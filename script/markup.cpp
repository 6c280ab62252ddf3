#include "script/markup.h"

#include "script/text_lines.h"
#include "script/utf8.h"

namespace script {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the tag that starts at `at` (one past its closing mark), or 0
// when none starts there.
size_t TagEnd(std::string_view s, size_t at) {
  if (s[at] == '<') {
    size_t name = at + 1;
    if (name < s.size() && s[name] == '/') ++name;
    if (name >= s.size() || !(IsAsciiLetter(s[name]) || IsDigit(s[name]))) return 0;
    for (size_t i = name; i < s.size(); ++i) {
      if (s[i] == '>') return i + 1;
      if (s[i] == '<' || s[i] == '\r' || s[i] == '\n') return 0;
    }
    return 0;
  }
  if (s[at] == '{' && at + 1 < s.size() && s[at + 1] == '\\') {
    const size_t close = s.find('}', at + 2);
    return close == std::string_view::npos ? 0 : close + 1;
  }
  return 0;
}

}  // namespace

std::string WithoutTags(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t at = 0;
  while (at < s.size()) {
    const size_t next = FindEither(s, '<', '{', at);
    if (next == std::string_view::npos) {
      out.append(s.substr(at));
      break;
    }
    out.append(s.substr(at, next - at));
    const size_t end = TagEnd(s, next);
    if (end == 0) {
      out += s[next];
      at = next + 1;
    } else {
      at = end;
    }
  }
  return out;
}

std::string WithVttEntitiesDecoded(std::string_view s) {
  static constexpr struct {
    std::string_view name;
    char32_t code_point;
  } kEntities[] = {{"&amp;", '&'},     {"&lt;", '<'},       {"&gt;", '>'},      {"&quot;", '"'},
                   {"&nbsp;", 0x00A0}, {"&lrm;", 0x200E}, {"&rlm;", 0x200F}};
  std::string out;
  out.reserve(s.size());
  size_t at = 0;
  while (at < s.size()) {
    const size_t amp = s.find('&', at);
    if (amp == std::string_view::npos) {
      out.append(s.substr(at));
      break;
    }
    out.append(s.substr(at, amp - at));
    at = amp + 1;
    bool matched = false;
    for (const auto& entity : kEntities) {
      if (s.substr(amp).starts_with(entity.name)) {
        AppendUtf8(out, entity.code_point);
        at = amp + entity.name.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += '&';
  }
  return out;
}

}  // namespace script
