/*
 * Turns one section of an INI document into a CueStyle and back. Reading hands a SectionReader
 * each key with a default CueStyle's value and, for numbers, the limits from overlay/cue_style.h;
 * small helpers bridge the types that differ between the two sides, such as colours, and enums
 * travel as plain ints. The margin is either a word or a number, so it has its own parser and
 * formatter. Reading and writing share the key names and the choice tables, which keeps the two
 * directions matched.
 */
#include "overlay/cue_style_settings.h"

#include <string>

#include "settings/typed_values.h"

namespace telvora {

namespace {

constexpr settings::Choice kPositions[] = {
    {"bottom", static_cast<int>(CuePosition::kBottom)},
    {"top", static_cast<int>(CuePosition::kTop)},
};
// Both spellings of the centre carry the same number, so the style doesn't remember which one was
// read.
constexpr settings::Choice kAlignments[] = {
    {"centre", static_cast<int>(CueAlignment::kCentre)},
    {"left", static_cast<int>(CueAlignment::kLeft)},
    {"right", static_cast<int>(CueAlignment::kRight)},
    {"center", static_cast<int>(CueAlignment::kCentre)},
};

settings::Colour ToSettings(ui::Color c) { return {c.r, c.g, c.b}; }
ui::Color FromSettings(settings::Colour c) { return {c.r, c.g, c.b}; }

int Number(settings::SectionReader& cues, std::string_view key, int fallback,
           CueStyleRange range) {
  return cues.WholeNumber(key, fallback, range.min, range.max);
}

ui::Color ColourOf(settings::SectionReader& cues, std::string_view key, ui::Color fallback) {
  return FromSettings(cues.ColourValue(key, ToSettings(fallback)));
}

// The inverse of ReadMargin: no margin becomes the word, 12 becomes "12".
std::string MarginText(const std::optional<int>& margin) {
  return margin ? std::to_string(*margin) : std::string(kAutoMargin);
}

// A missing key gives the fallback without a Reject, a bad value gives it with one. Nullopt is
// itself a valid result, meaning auto, and not a sign of failure.
std::optional<int> ReadMargin(settings::SectionReader& cues, const std::optional<int>& fallback) {
  const std::optional<std::string> raw = cues.Raw(cue_keys::kMargin);
  if (!raw) return fallback;
  std::string word = *raw;
  // Only ASCII capitals are folded, so Auto and AUTO match whatever the locale; the number is
  // parsed from the raw text below.
  for (char& c : word) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (word == kAutoMargin) return std::nullopt;
  const std::optional<int64_t> value = settings::ParseWholeNumber(*raw);
  // Compared as 64 bits before the cast, so a huge number can't wrap into the range. 0 and 50 are
  // both accepted; 51 goes on to Reject.
  if (value && *value >= kCueMarginRange.min && *value <= kCueMarginRange.max) {
    return static_cast<int>(*value);
  }
  cues.Reject(cue_keys::kMargin, *raw,
              std::string(kAutoMargin) + " or a whole number from " +
                  std::to_string(kCueMarginRange.min) + " to " + std::to_string(kCueMarginRange.max),
              MarginText(fallback));
  return fallback;
}

}  // namespace

CueStyle ReadCueStyle(const settings::IniDocument& document, settings::Notices& notices) {
  // A fresh CueStyle supplies each fallback, so a default changed in the struct needs no change
  // here. A new field does need its own line, or it keeps its default whatever the document says.
  const CueStyle defaults;
  settings::SectionReader cues(document, std::string(kCueSection), notices);
  CueStyle style;
  style.font_face = cues.Text(cue_keys::kFont, defaults.font_face);
  style.font_size_pt = Number(cues, cue_keys::kSize, defaults.font_size_pt, kCueSizeRange);
  style.bold = cues.YesNo(cue_keys::kBold, defaults.bold);
  style.italic = cues.YesNo(cue_keys::kItalic, defaults.italic);
  style.letter_color = ColourOf(cues, cue_keys::kColour, defaults.letter_color);
  style.outline_color = ColourOf(cues, cue_keys::kOutlineColour, defaults.outline_color);
  style.outline_width_px =
      Number(cues, cue_keys::kOutlineWidth, defaults.outline_width_px, kCueOutlineRange);
  style.shadow_offset_px =
      Number(cues, cue_keys::kShadowOffset, defaults.shadow_offset_px, kCueShadowRange);
  style.shadow_color = ColourOf(cues, cue_keys::kShadowColour, defaults.shadow_color);
  style.box_color = ColourOf(cues, cue_keys::kBoxColour, defaults.box_color);
  style.box_opacity_percent =
      Number(cues, cue_keys::kBoxOpacity, defaults.box_opacity_percent, kCueBoxOpacityRange);
  style.position = static_cast<CuePosition>(
      cues.OneOf(cue_keys::kPosition, static_cast<int>(defaults.position), kPositions));
  style.margin_percent = ReadMargin(cues, defaults.margin_percent);
  style.max_width_percent =
      Number(cues, cue_keys::kWidth, defaults.max_width_percent, kCueWidthRange);
  style.alignment = static_cast<CueAlignment>(
      cues.OneOf(cue_keys::kAlignment, static_cast<int>(defaults.alignment), kAlignments));
  style.line_spacing_percent =
      Number(cues, cue_keys::kLineSpacing, defaults.line_spacing_percent, kCueLineSpacingRange);
  style.ignore_script_styling =
      cues.YesNo(cue_keys::kIgnoreScriptStyling, defaults.ignore_script_styling);
  return style;
}

// The style is expected to be within its ranges already: values go out as they stand, and the
// ranges are applied on reading.
void WriteCueStyle(const CueStyle& style, settings::IniDocument& document) {
  settings::SectionWriter cues(document, std::string(kCueSection));
  cues.Text(cue_keys::kFont, style.font_face);
  cues.WholeNumber(cue_keys::kSize, style.font_size_pt);
  cues.YesNo(cue_keys::kBold, style.bold);
  cues.YesNo(cue_keys::kItalic, style.italic);
  cues.ColourValue(cue_keys::kColour, ToSettings(style.letter_color));
  cues.ColourValue(cue_keys::kOutlineColour, ToSettings(style.outline_color));
  cues.WholeNumber(cue_keys::kOutlineWidth, style.outline_width_px);
  cues.WholeNumber(cue_keys::kShadowOffset, style.shadow_offset_px);
  cues.ColourValue(cue_keys::kShadowColour, ToSettings(style.shadow_color));
  cues.ColourValue(cue_keys::kBoxColour, ToSettings(style.box_color));
  cues.WholeNumber(cue_keys::kBoxOpacity, style.box_opacity_percent);
  cues.OneOf(cue_keys::kPosition, static_cast<int>(style.position), kPositions);
  cues.Text(cue_keys::kMargin, MarginText(style.margin_percent));
  cues.WholeNumber(cue_keys::kWidth, style.max_width_percent);
  cues.OneOf(cue_keys::kAlignment, static_cast<int>(style.alignment), kAlignments);
  cues.WholeNumber(cue_keys::kLineSpacing, style.line_spacing_percent);
  cues.YesNo(cue_keys::kIgnoreScriptStyling, style.ignore_script_styling);
}

}  // namespace telvora
