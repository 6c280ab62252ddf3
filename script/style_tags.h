#pragma once
// What each format's styling tags do to the letters after them, and the
// runs that follow from a cue's changes of style.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "script/style_runs.h"

namespace script {

struct LetterStyle {
  bool italic = false;
  bool bold = false;
  bool underline = false;
  std::optional<uint32_t> rgb;
  bool plain() const { return !italic && !bold && !underline && !rgb; }
  friend bool operator==(const LetterStyle&, const LetterStyle&) = default;
};

// A colour as written in a tag: a name (the sixteen basic HTML ones and a
// few common others), #rrggbb or #rgb, in quotes or not.
std::optional<uint32_t> HtmlColor(std::string_view written);
// WebVTT's default colour classes (white, lime, cyan, red, yellow, magenta,
// blue, black).
std::optional<uint32_t> VttClassColor(std::string_view class_name);
// ASS's &HBBGGRR& (an alpha byte in front, the &s and H optional).
std::optional<uint32_t> AssColor(std::string_view written);

// The style in force as tags open and close. Nested tags count: a closer
// without its opener changes nothing, and a colour closes back to the one
// it covered.
class TagStyle {
 public:
  // `inner`: the text between < and >. SubRip: i, b, u, font color=...
  void SubRipTag(std::string_view inner);
  // WebVTT: i, b, u, and c with classes (c.yellow); v, lang, ruby and the
  // rest only nest.
  void VttTag(std::string_view inner);
  // `block`: an ASS override block's text between { and }.
  void AssBlock(std::string_view block);
  LetterStyle style() const;

 private:
  void Colour(bool open, std::optional<uint32_t> rgb);
  int italic_ = 0;
  int bold_ = 0;
  int underline_ = 0;
  // The colours opened and not closed; a font tag without a colour keeps
  // the one it covers.
  std::vector<std::optional<uint32_t>> colours_;
  // ASS sets the style outright rather than nesting.
  std::optional<LetterStyle> ass_;
};

// A cue's changes of style at offsets of its text, in order, turned into
// runs once the text is whole.
class StyleChanges {
 public:
  void Clear() { changes_.clear(); }
  bool empty() const { return changes_.empty(); }
  void Set(size_t offset, const LetterStyle& style);
  // Moves each change as `edits` moved the text under it: an edit took
  // [in_begin, in_end) and left [out_begin, out_end) in its place.
  struct Edit {
    size_t in_begin;
    size_t in_end;
    size_t out_begin;
    size_t out_end;
  };
  void Remap(const std::vector<Edit>& edits);
  // The runs over a text `size` bytes long, appended to `runs`; styled
  // stretches only, neighbours of one style merged.
  void AppendRuns(size_t size, StyleRuns& runs) const;

 private:
  std::vector<std::pair<size_t, LetterStyle>> changes_;
};

}  // namespace script
