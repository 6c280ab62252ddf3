#include "script/markup.h"

#include "script/style_tags.h"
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

// What a strip does with each tag it removes: nothing for plain text.
struct NoSink {
  void Removed(std::string_view, size_t, size_t, size_t) {}
};

// Kept from cue to cue, so a styled cue allocates nothing of its own (a
// reader runs on one thread; each thread has its own).
struct Scratch {
  StyleChanges changes;
  std::vector<StyleChanges::Edit> edits;
  std::string breaks;
  std::string stripped;
};
Scratch& ScratchSpace() {
  thread_local Scratch scratch;
  return scratch;
}

// The style changes a cue's tags make, at offsets of the appended text.
struct StyleSink {
  StyleSink(bool vtt_tags, size_t out_base, StyleChanges& kept)
      : vtt(vtt_tags), base(out_base), changes(kept) {
    changes.Clear();
  }
  void Removed(std::string_view s, size_t begin, size_t end, size_t out_size) {
    if (s[begin] != '<') return;  // override blocks only vanish
    const size_t inner_end = s[end - 1] == '>' ? end - 1 : end;
    const std::string_view inner = s.substr(begin + 1, inner_end - begin - 1);
    if (vtt) {
      tags.VttTag(inner);
    } else {
      tags.SubRipTag(inner);
    }
    changes.Set(out_size - base, tags.style());
  }
  bool vtt;
  size_t base;
  TagStyle tags;
  StyleChanges& changes;
};

// Where each removal lay, for moving offsets of the text before it.
struct EditSink {
  EditSink(std::vector<StyleChanges::Edit>* kept, size_t out_base) : edits(kept), base(out_base) {}
  void Removed(std::string_view, size_t begin, size_t end, size_t out_size) {
    if (edits) edits->push_back({begin, end, out_size - base, out_size - base});
  }
  void Replaced(size_t begin, size_t end, size_t out_begin, size_t out_end) {
    if (edits) edits->push_back({begin, end, out_begin - base, out_end - base});
  }
  std::vector<StyleChanges::Edit>* edits;
  size_t base;
};

template <typename Sink>
void AppendStripped(std::string_view s, bool vtt, std::string& out, Sink& sink) {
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
      sink.Removed(s, next, end, out.size());
      at = end;
    }
  }
}

void AppendStripped(std::string_view s, bool vtt, std::string& out) {
  NoSink none;
  AppendStripped(s, vtt, out, none);
}

template <typename Sink>
void AppendDecoded(std::string_view s, std::string& out, Sink& sink) {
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
        const size_t out_begin = out.size();
        AppendUtf8(out, entity.code_point);
        at = amp + entity.name.size();
        sink.Replaced(amp, at, out_begin, out.size());
        matched = true;
        break;
      }
    }
    if (!matched) out += '&';
  }
}

struct NoEdits {
  void Replaced(size_t, size_t, size_t, size_t) {}
};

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
  NoEdits none;
  AppendDecoded(s, out, none);
}

void AppendWithoutTags(std::string_view s, std::string& out, StyleRuns& runs) {
  StyleSink sink(false, out.size(), ScratchSpace().changes);
  AppendStripped(s, false, out, sink);
  if (!sink.changes.empty()) sink.changes.AppendRuns(out.size() - sink.base, runs);
}

void AppendVttShown(std::string_view s, std::string& untagged, std::string& out,
                    StyleRuns& runs) {
  const size_t untagged_base = untagged.size();
  Scratch& scratch = ScratchSpace();
  StyleSink sink(true, untagged_base, scratch.changes);
  AppendStripped(s, true, untagged, sink);
  const std::string_view stripped = std::string_view(untagged).substr(untagged_base);
  if (sink.changes.empty()) {
    NoEdits none;
    AppendDecoded(stripped, out, none);
    return;
  }
  std::vector<StyleChanges::Edit>& edits = scratch.edits;
  edits.clear();
  EditSink moves(&edits, out.size());
  AppendDecoded(stripped, out, moves);
  sink.changes.Remap(edits);
  sink.changes.AppendRuns(out.size() - moves.base, runs);
}

namespace {

// The reader's walk over an ASS text: blocks out (each handed to
// `block`), \N \n as CR and \h as a space, every other byte to `add`.
template <typename Block, typename Add>
void WalkAss(std::string_view text, Block&& block, Add&& add) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') {
      const size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        block(text.substr(i + 1, close - i - 1));
        i = close;
        continue;
      }
    }
    if (c == '\\' && i + 1 < text.size()) {
      const char code = text[i + 1];
      if (code == 'N' || code == 'n' || code == 'h') {
        add(code == 'h' ? ' ' : '\r');
        ++i;
        continue;
      }
    }
    add(c);
  }
}

}  // namespace

void AppendAssRuns(std::string_view text, size_t shown_size, StyleRuns& runs) {
  if (text.find('{') == std::string_view::npos) return;
  // Counted first: most blocks style nothing ({\an8}, {\pos}), and then
  // the text is not built at all.
  Scratch& scratch = ScratchSpace();
  TagStyle tags;
  StyleChanges& changes = scratch.changes;
  changes.Clear();
  // Only braces and backslashes change the length: jumped between.
  size_t length = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t next = FindEither(text, '{', '\\', at);
    if (next == std::string_view::npos) break;
    length += next - at;
    at = next + 1;
    if (text[next] == '{') {
      const size_t close = text.find('}', next + 1);
      if (close == std::string_view::npos) {
        ++length;
        continue;
      }
      tags.AssBlock(text.substr(next + 1, close - next - 1));
      changes.Set(length, tags.style());
      at = close + 1;
    } else {
      ++length;
      const char code = next + 1 < text.size() ? text[next + 1] : '\0';
      if (code == 'N' || code == 'n' || code == 'h') at = next + 2;
    }
  }
  if (changes.empty()) return;
  // Without a '<' the tag removal leaves the text as it is.
  if (text.find('<') == std::string_view::npos) {
    changes.AppendRuns(shown_size, runs);
    return;
  }
  // The reader's tag removal after the walk moves the changes with it.
  std::string& breaks = scratch.breaks;
  breaks.clear();
  WalkAss(text, [](std::string_view) {}, [&](char c) { breaks += c; });
  std::vector<StyleChanges::Edit>& edits = scratch.edits;
  edits.clear();
  EditSink moves(&edits, 0);
  scratch.stripped.clear();
  AppendStripped(breaks, false, scratch.stripped, moves);
  changes.Remap(edits);
  changes.AppendRuns(shown_size, runs);
}

std::string WithoutMicroDvdCodes(std::string_view text, StyleRuns& runs) {
  struct Line {
    size_t begin;
    size_t end;
    LetterStyle style;
  };
  std::vector<Line> lines;
  LetterStyle whole;
  std::string out;
  bool any = false;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\r', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    LetterStyle style;
    // Codes one after another at the line's start: {y:i}{c:$0000FF}.
    while (line.size() >= 4 && line[0] == '{' && line[2] == ':') {
      const char code = line[1];
      const size_t close = line.find('}');
      if (close == std::string_view::npos) break;
      const bool cue_wide = code == 'Y' || code == 'C';
      LetterStyle& target = cue_wide ? whole : style;
      const std::string_view value = line.substr(3, close - 3);
      if (code == 'y' || code == 'Y') {
        for (const char letter : value) {
          const char lower =
              letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter + 32) : letter;
          if (lower == 'i') target.italic = true;
          if (lower == 'b') target.bold = true;
          if (lower == 'u') target.underline = true;
        }
      } else if (code == 'c' || code == 'C') {
        if (!value.starts_with('$')) break;
        const std::optional<uint32_t> rgb = AssColor(value.substr(1));
        if (!rgb) break;
        target.rgb = rgb;
      } else {
        break;
      }
      any = true;
      line.remove_prefix(close + 1);
    }
    if (!out.empty() || !lines.empty()) out += '\r';
    lines.push_back({out.size(), out.size() + line.size(), style});
    out.append(line);
    if (end == text.size()) break;
    at = end + 1;
  }
  if (!any) return std::string(text);
  StyleChanges changes;
  for (const Line& line : lines) {
    LetterStyle style = line.style;
    style.italic = style.italic || whole.italic;
    style.bold = style.bold || whole.bold;
    style.underline = style.underline || whole.underline;
    if (!style.rgb) style.rgb = whole.rgb;
    changes.Set(line.begin, style);
    changes.Set(line.end, {});
  }
  changes.AppendRuns(out.size(), runs);
  return out;
}

}  // namespace script
