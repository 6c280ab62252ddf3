/*
 * Turns formatting tags into a current letter style, and changes of that style into runs over the
 * shown text. A TagStyle takes tags one at a time in text order; its style() then goes to
 * StyleChanges::Set with the offset reached. Remap moves those offsets when the text is edited
 * afterwards, and AppendRuns turns them into runs once the final size is known. Nesting tags work
 * through counters and a stack of colours, while an ASS block sets the whole style at once and
 * from then on hides what the counters say.
 */
#include "script/style_tags.h"

#include <algorithm>
#include <array>

namespace script {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

struct NamedColour {
  std::string_view name;
  uint32_t rgb;
};

constexpr std::array kHtmlColours{
    NamedColour{"white", 0xFFFFFF},  NamedColour{"silver", 0xC0C0C0},
    NamedColour{"gray", 0x808080},   NamedColour{"grey", 0x808080},
    NamedColour{"black", 0x000000},  NamedColour{"red", 0xFF0000},
    NamedColour{"maroon", 0x800000}, NamedColour{"yellow", 0xFFFF00},
    NamedColour{"olive", 0x808000},  NamedColour{"lime", 0x00FF00},
    NamedColour{"green", 0x008000},  NamedColour{"aqua", 0x00FFFF},
    NamedColour{"cyan", 0x00FFFF},   NamedColour{"teal", 0x008080},
    NamedColour{"blue", 0x0000FF},   NamedColour{"navy", 0x000080},
    NamedColour{"fuchsia", 0xFF00FF}, NamedColour{"magenta", 0xFF00FF},
    NamedColour{"purple", 0x800080}, NamedColour{"orange", 0xFFA500},
};

constexpr std::array kVttColours{
    NamedColour{"white", 0xFFFFFF},   NamedColour{"lime", 0x00FF00},
    NamedColour{"cyan", 0x00FFFF},    NamedColour{"red", 0xFF0000},
    NamedColour{"yellow", 0xFFFF00},  NamedColour{"magenta", 0xFF00FF},
    NamedColour{"blue", 0x0000FF},    NamedColour{"black", 0x000000},
};

// The tag's name: up to a space, a '.', or the end; a leading '/' is not
// part of it.
std::string_view TagName(std::string_view inner) {
  size_t end = 0;
  while (end < inner.size() && !IsSpace(inner[end]) && inner[end] != '.') ++end;
  return inner.substr(0, end);
}

// The value of `name=` in a tag's attributes, quotes removed.
std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view name) {
  // The strict bound leaves at least one byte after the name for the '='.
  for (size_t at = 0; at + name.size() < attributes.size(); ++at) {
    // A name counts only at the start or after a space, so "color" is not found inside "bgcolor".
    if (at > 0 && !IsSpace(attributes[at - 1])) continue;
    if (!EqualNoCase(attributes.substr(at, name.size()), name)) continue;
    size_t value = at + name.size();
    while (value < attributes.size() && IsSpace(attributes[value])) ++value;
    if (value >= attributes.size() || attributes[value] != '=') continue;
    ++value;
    while (value < attributes.size() && IsSpace(attributes[value])) ++value;
    if (value < attributes.size() && (attributes[value] == '"' || attributes[value] == '\'')) {
      const char quote = attributes[value];
      const size_t close = attributes.find(quote, value + 1);
      // A quote that is never closed gives a value running to the end of the tag.
      return attributes.substr(value + 1, close == std::string_view::npos
                                               ? std::string_view::npos
                                               : close - value - 1);
    }
    size_t end = value;
    while (end < attributes.size() && !IsSpace(attributes[end])) ++end;
    return attributes.substr(value, end - value);
  }
  return std::nullopt;
}

// The depth stops at zero, so a stray closer cannot cancel a later opener: "</i><i>" still ends at
// 1, italic.
void Count(int& depth, bool open) {
  if (open) {
    ++depth;
  } else if (depth > 0) {
    --depth;
  }
}

// The number after an ASS override's letter: digits only, nothing else.
std::optional<long> OverrideNumber(std::string_view digits) {
  // Six digits at most keep the value well inside a long; the digits-only rule is what lets
  // AssBlock tell \b1 from \bord.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<uint32_t> HtmlColor(std::string_view written) {
  written = Trimmed(written);
  // The size test keeps a lone quote mark from being taken as both opener and closer, which would
  // make size() - 2 wrap around.
  if (written.size() >= 2 && (written.front() == '"' || written.front() == '\'') &&
      written.back() == written.front()) {
    written = Trimmed(written.substr(1, written.size() - 2));
  }
  if (written.starts_with('#')) {
    const std::string_view hex = written.substr(1);
    if (hex.size() != 6 && hex.size() != 3) return std::nullopt;
    uint32_t rgb = 0;
    for (const char c : hex) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      // #rgb: each digit twice (f is ff).
      if (hex.size() == 3) {
        // 17 is 0x11, so a digit d becomes the byte dd: #fa0 gives 0xFF, 0xAA, 0x00, that is
        // 0xFFAA00.
        rgb = rgb << 8 | static_cast<uint32_t>(digit * 17);
      } else {
        rgb = rgb << 4 | static_cast<uint32_t>(digit);
      }
    }
    return rgb;
  }
  for (const NamedColour& colour : kHtmlColours) {
    if (EqualNoCase(written, colour.name)) return colour.rgb;
  }
  return std::nullopt;
}

// Unlike HtmlColor this compares case exactly: "Yellow" gives no colour.
std::optional<uint32_t> VttClassColor(std::string_view class_name) {
  for (const NamedColour& colour : kVttColours) {
    if (class_name == colour.name) return colour.rgb;
  }
  return std::nullopt;
}

std::optional<uint32_t> AssColor(std::string_view written) {
  while (!written.empty() && (written.front() == '&' || Lower(written.front()) == 'h')) {
    written.remove_prefix(1);
  }
  // Digits fill from the right, so a short number leaves the upper bytes zero: &HFF& is 0x0000FF,
  // blue 0, green 0, red 255, returned as 0xFF0000. With eight digits the top byte is alpha, which
  // the masks below drop.
  uint32_t bgr = 0;
  size_t digits = 0;
  for (; digits < written.size() && digits < 8; ++digits) {
    const int digit = HexDigit(written[digits]);
    if (digit < 0) break;
    bgr = bgr << 4 | static_cast<uint32_t>(digit);
  }
  if (digits == 0) return std::nullopt;
  const uint32_t b = bgr >> 16 & 0xFF;
  const uint32_t g = bgr >> 8 & 0xFF;
  const uint32_t r = bgr & 0xFF;
  return r << 16 | g << 8 | b;
}

void TagStyle::Colour(bool open, std::optional<uint32_t> rgb) {
  if (open) {
    // An opener without a usable colour still pushes an entry, a copy of the one it covers, so
    // that its closer pops that entry and not the outer colour. In <font color=red><font
    // size=2></font> the letters after the closer stay red.
    colours_.push_back(rgb ? rgb : (colours_.empty() ? std::nullopt : colours_.back()));
  } else if (!colours_.empty()) {
    colours_.pop_back();
  }
}

void TagStyle::SubRipTag(std::string_view inner) {
  const bool open = !inner.starts_with('/');
  if (!open) inner.remove_prefix(1);
  const std::string_view name = TagName(inner);
  if (EqualNoCase(name, "i")) Count(italic_, open);
  if (EqualNoCase(name, "b")) Count(bold_, open);
  if (EqualNoCase(name, "u")) Count(underline_, open);
  if (EqualNoCase(name, "font")) {
    std::optional<uint32_t> rgb;
    if (open) {
      if (const auto value = Attribute(inner.substr(name.size()), "color")) rgb = HtmlColor(*value);
    }
    Colour(open, rgb);
  }
}

void TagStyle::VttTag(std::string_view inner) {
  const bool open = !inner.starts_with('/');
  if (!open) inner.remove_prefix(1);
  const std::string_view name = TagName(inner);
  if (name == "i") Count(italic_, open);
  if (name == "b") Count(bold_, open);
  if (name == "u") Count(underline_, open);
  if (name == "c") {
    std::optional<uint32_t> rgb;
    // Classes follow the name, each after a '.', up to the annotation.
    std::string_view classes = inner.substr(name.size());
    // When neither a space nor a tab is found both searches give npos, and the whole rest is kept.
    classes = classes.substr(0, std::min(classes.find(' '), classes.find('\t')));
    while (open && classes.starts_with('.')) {
      classes.remove_prefix(1);
      const size_t dot = classes.find('.');
      // The last class that names a colour wins, and unknown classes leave it alone:
      // c.yellow.big.red is red.
      if (const auto colour = VttClassColor(classes.substr(0, dot))) rgb = colour;
      // The rest keeps its leading '.', which the loop's test needs to go on.
      classes = dot == std::string_view::npos ? std::string_view{} : classes.substr(dot);
    }
    Colour(open, rgb);
  }
}

void TagStyle::AssBlock(std::string_view block) {
  // Starting from the style in force lets a block with only \b1 keep the italics and colour set
  // before it.
  LetterStyle style = this->style();
  bool changed = false;
  size_t at = block.find('\\');
  while (at != std::string_view::npos) {
    // One override: up to the next '\' outside parentheses.
    size_t end = at + 1;
    // Parentheses keep nested overrides in one item: \t(0,500,\i1) is a single item starting with
    // 't', so its \i1 is not applied.
    int depth = 0;
    while (end < block.size() && (depth > 0 || block[end] != '\\')) {
      if (block[end] == '(') ++depth;
      if (block[end] == ')' && depth > 0) --depth;
      ++end;
    }
    const std::string_view item = Trimmed(block.substr(at + 1, end - at - 1));
    at = end < block.size() ? end : std::string_view::npos;
    if (item.empty()) continue;
    const char code = item[0];
    const std::string_view value = item.substr(1);
    if (code == 'i' || code == 'u' || code == 'b') {
      // \i1 \i0, \b1 \b0 or a weight (700 and more is bold); \i alone goes
      // back to the plain letter. Longer names (\iclip, \blur, \bord, \be)
      // are other overrides.
      const std::optional<long> number =
          value.empty() ? std::optional<long>(0) : OverrideNumber(value);
      if (!number) continue;
      // \b700 is bold and \b400 is not; below 100 only 1 turns the style on.
      const bool on = code == 'b' && *number >= 100 ? *number >= 700 : *number == 1;
      (code == 'i' ? style.italic : code == 'u' ? style.underline : style.bold) = on;
      changed = true;
    } else if (code == 'c' || (code == '1' && value.starts_with('c'))) {
      const std::string_view colour = code == 'c' ? value : value.substr(1);
      if (colour.empty()) {
        style.rgb.reset();
        // Requiring '&' or 'h' here passes over other overrides that start with c, such as \clip.
        // A colour without digits keeps the one in force.
        changed = true;
      } else if (colour.front() == '&' || Lower(colour.front()) == 'h') {
        if (const auto rgb = AssColor(colour)) {
          style.rgb = rgb;
          changed = true;
        }
      }
    } else if (code == 'r') {
      // Items apply in order: \i1\r ends plain, \r\i1 ends italic. A name after the r is ignored.
      style = {};
      changed = true;
    }
  }
  // A block without a recognised override must not set ass_, or the nesting tags would stop having
  // an effect.
  if (changed) ass_ = style;
}

LetterStyle TagStyle::style() const {
  if (ass_) return *ass_;
  LetterStyle style;
  style.italic = italic_ > 0;
  style.bold = bold_ > 0;
  style.underline = underline_ > 0;
  if (!colours_.empty()) style.rgb = colours_.back();
  return style;
}

// Offsets must come in ascending order, since Remap and AppendRuns walk them once. Setting the
// style already in force records nothing.
void StyleChanges::Set(size_t offset, const LetterStyle& style) {
  const LetterStyle before = changes_.empty() ? LetterStyle{} : changes_.back().second;
  if (style == before) return;
  if (!changes_.empty() && changes_.back().first == offset) {
    // Several tags at one offset leave one change, the last. It may now equal the change before
    // it, as when italics close and reopen at one place; AppendRuns joins such neighbours.
    changes_.back().second = style;
    return;
  }
  changes_.emplace_back(offset, style);
}

// Both lists must be in order, as the edit index only moves forward. Take an edit that turned [3,
// 8) into [3, 4): a change at 3 stays, one at 5 falls inside and moves to 3, and one at 8 becomes
// 8 - 8 + 4 = 4.
void StyleChanges::Remap(const std::vector<Edit>& edits) {
  size_t edit = 0;
  for (auto& change : changes_) {
    size_t& offset = change.first;
    while (edit < edits.size() && edits[edit].in_end <= offset) ++edit;
    if (edit < edits.size() && edits[edit].in_begin < offset) {
      offset = edits[edit].out_begin;  // inside what the edit took
    } else if (edit > 0) {
      // Past the last finished edit the distance from its end is unchanged; the loop above ensures
      // in_end <= offset, so the subtraction cannot wrap.
      offset = offset - edits[edit - 1].in_end + edits[edit - 1].out_end;
    }
  }
}

void StyleChanges::AppendRuns(size_t size, StyleRuns& runs) const {
  // Runs already in the list belong to the caller and are never merged with; offsets here count
  // from this text's start.
  const size_t first = runs.size();
  for (size_t i = 0; i < changes_.size(); ++i) {
    const LetterStyle& style = changes_[i].second;
    // Changes beyond the size, as in a trimmed end, are cut to it and leave an empty stretch,
    // which is skipped. The last change's style reaches to the end of the text.
    const size_t begin = std::min(changes_[i].first, size);
    const size_t end = i + 1 < changes_.size() ? std::min(changes_[i + 1].first, size) : size;
    if (style.plain() || begin >= end) continue;
    // The values follow the order in which StyleRun declares its fields, so both must change
    // together.
    StyleRun run{static_cast<uint32_t>(begin), static_cast<uint32_t>(end), style.italic,
                 style.bold, style.underline, style.rgb};
    if (runs.size() > first && runs.back().end == run.begin) {
      StyleRun& last = runs.back();
      if (last.italic == run.italic && last.bold == run.bold && last.underline == run.underline &&
          last.rgb == run.rgb) {
        last.end = run.end;
        continue;
      }
    }
    runs.push_back(run);
  }
}

}  // namespace script
