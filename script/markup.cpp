#include "script/markup.h"

#include "script/text_lines.h"
#include "script/utf8.h"

namespace script {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The closing marks of a text, each searched for once from the left.
struct ClosingMarks {
  explicit ClosingMarks(std::string_view text) : angle(text, '>'), brace(text, '}') {}
  NextMark angle;
  NextMark brace;
};

// The end of the tag that starts at `at` (one past its closing mark), or 0
// when none starts there.
size_t TagEnd(std::string_view s, size_t at, bool vtt, ClosingMarks& marks) {
  if (s[at] == '<') {
    if (vtt) {
      const size_t close = marks.angle.From(at + 1);
      return close == std::string_view::npos ? s.size() : close + 1;
    }
    size_t name = at + 1;
    if (name < s.size() && s[name] == '/') ++name;
    if (name >= s.size() || !(IsAsciiLetter(s[name]) || IsDigit(s[name]))) return 0;
    // Stops at the next "<" or line break: each byte is looked at for one
    // tag at most.
    for (size_t i = name; i < s.size(); ++i) {
      if (s[i] == '>') return i + 1;
      if (s[i] == '<' || s[i] == '\r' || s[i] == '\n') return 0;
    }
    return 0;
  }
  if (s[at] == '{' && at + 1 < s.size() && s[at + 1] == '\\') {
    const size_t close = marks.brace.From(at + 2);
    return close == std::string_view::npos ? 0 : close + 1;
  }
  return 0;
}

void AppendStripped(std::string_view s, bool vtt, std::string& out) {
  ClosingMarks marks(s);
  size_t at = 0;
  while (at < s.size()) {
    const size_t next = FindEither(s, '<', '{', at);
    if (next == std::string_view::npos) {
      out.append(s.substr(at));
      break;
    }
    out.append(s.substr(at, next - at));
    const size_t end = TagEnd(s, next, vtt, marks);
    if (end == 0) {
      out += s[next];
      at = next + 1;
    } else {
      at = end;
    }
  }
}

}  // namespace

std::string WithoutTags(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendStripped(s, false, out);
  return out;
}

std::string WithoutVttTags(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendStripped(s, true, out);
  return out;
}

void AppendWithoutTags(std::string_view s, std::string& out) { AppendStripped(s, false, out); }

void AppendWithoutVttTags(std::string_view s, std::string& out) { AppendStripped(s, true, out); }

std::string WithVttEntitiesDecoded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendWithVttEntitiesDecoded(s, out);
  return out;
}

void AppendWithVttEntitiesDecoded(std::string_view s, std::string& out) {
  static constexpr struct {
    std::string_view name;
    char32_t code_point;
  } kEntities[] = {{"&amp;", '&'},     {"&lt;", '<'},       {"&gt;", '>'},      {"&quot;", '"'},
                   {"&nbsp;", 0x00A0}, {"&lrm;", 0x200E}, {"&rlm;", 0x200F}};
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
}

}  // namespace script
