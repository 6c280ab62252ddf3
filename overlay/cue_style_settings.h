#pragma once
// The cue style in the settings file's [cues] section: the keys, and the
// style read from them (each bad value its default, with a notice) and
// written to them (other keys of the section kept).
#include <string_view>

#include "overlay/cue_style.h"
#include "settings/ini_document.h"

namespace telvora {

inline constexpr std::string_view kCueSection = "cues";

// The keys of [cues], one for each field of CueStyle.
namespace cue_keys {
inline constexpr std::string_view kFont = "font";
inline constexpr std::string_view kSize = "size";
inline constexpr std::string_view kBold = "bold";
inline constexpr std::string_view kItalic = "italic";
inline constexpr std::string_view kColour = "colour";
inline constexpr std::string_view kOutlineColour = "outline_colour";
inline constexpr std::string_view kOutlineWidth = "outline_width";
inline constexpr std::string_view kShadowOffset = "shadow_offset";
inline constexpr std::string_view kShadowColour = "shadow_colour";
inline constexpr std::string_view kBoxColour = "box_colour";
inline constexpr std::string_view kBoxOpacity = "box_opacity";
inline constexpr std::string_view kPosition = "position";
inline constexpr std::string_view kMargin = "margin";
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kAlignment = "alignment";
inline constexpr std::string_view kLineSpacing = "line_spacing";
inline constexpr std::string_view kIgnoreScriptStyling = "ignore_script_styling";
}  // namespace cue_keys

// The margin's value for "where the strip always went".
inline constexpr std::string_view kAutoMargin = "auto";

// Missing keys read as CueStyle's defaults, quietly.
CueStyle ReadCueStyle(const settings::IniDocument& document, settings::Notices& notices);
// Sets every key of the style.
void WriteCueStyle(const CueStyle& style, settings::IniDocument& document);

}  // namespace telvora
