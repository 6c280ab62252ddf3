/*
 * Lets the user edit the cue style while the overlay shows each change. FieldsOf turns a style
 * into the dialog's fields and StyleOf turns fields back into a style; Run joins them, feeding
 * every change through StyleOf to the overlay and settling on the accepted or the former style at
 * the end. The second cue's place and the remember_sync choice are not part of CueStyle, so they
 * travel in the fields beside it.
 */
#include "shell/settings_window.h"

#include <algorithm>

#include "overlay/form2.h"
#include "ui/application.h"

namespace telvora {

namespace {

int Within(int value, CueStyleRange range) { return std::clamp(value, range.min, range.max); }

// These are the same limits StyleOf clamps to, so the dialog's bounds and the resulting style
// agree. A range added to one belongs in the other too.
ui::SettingsRanges Ranges() {
  ui::SettingsRanges r;
  r.size_min = kCueSizeRange.min;
  r.size_max = kCueSizeRange.max;
  r.outline_min = kCueOutlineRange.min;
  r.outline_max = kCueOutlineRange.max;
  r.shadow_min = kCueShadowRange.min;
  r.shadow_max = kCueShadowRange.max;
  r.opacity_min = kCueBoxOpacityRange.min;
  r.opacity_max = kCueBoxOpacityRange.max;
  r.margin_min = kCueMarginRange.min;
  r.margin_max = kCueMarginRange.max;
  r.width_min = kCueWidthRange.min;
  r.width_max = kCueWidthRange.max;
  r.spacing_min = kCueLineSpacingRange.min;
  r.spacing_max = kCueLineSpacingRange.max;
  return r;
}

}  // namespace

// Does not set second_below, which no CueStyle holds; Run fills it in from the overlay.
ui::SettingsFields FieldsOf(const CueStyle& style, bool remember_sync) {
  ui::SettingsFields f;
  f.font_face = style.font_face;
  f.font_size_pt = style.font_size_pt;
  f.bold = style.bold;
  f.italic = style.italic;
  f.letter_color = style.letter_color;
  f.outline_color = style.outline_color;
  f.outline_width_px = style.outline_width_px;
  f.shadow_offset_px = style.shadow_offset_px;
  f.shadow_color = style.shadow_color;
  f.box_color = style.box_color;
  f.box_opacity_percent = style.box_opacity_percent;
  f.top = style.position == CuePosition::kTop;
  f.margin_percent = style.margin_percent;
  f.width_percent = style.max_width_percent;
  switch (style.alignment) {
    case CueAlignment::kLeft: f.alignment = ui::SettingsFields::Alignment::kLeft; break;
    case CueAlignment::kCentre: f.alignment = ui::SettingsFields::Alignment::kCentre; break;
    case CueAlignment::kRight: f.alignment = ui::SettingsFields::Alignment::kRight; break;
  }
  f.line_spacing_percent = style.line_spacing_percent;
  f.ignore_script_styling = style.ignore_script_styling;
  f.remember_sync = remember_sync;
  return f;
}

CueStyle StyleOf(const ui::SettingsFields& f) {
  CueStyle style;
  // The style starts out with its defaults, so an empty font name, like an absent margin below,
  // keeps the default rather than the overlay's present value.
  if (!f.font_face.empty()) style.font_face = f.font_face;
  style.font_size_pt = Within(f.font_size_pt, kCueSizeRange);
  style.bold = f.bold;
  style.italic = f.italic;
  style.letter_color = f.letter_color;
  style.outline_color = f.outline_color;
  style.outline_width_px = Within(f.outline_width_px, kCueOutlineRange);
  style.shadow_offset_px = Within(f.shadow_offset_px, kCueShadowRange);
  style.shadow_color = f.shadow_color;
  style.box_color = f.box_color;
  style.box_opacity_percent = Within(f.box_opacity_percent, kCueBoxOpacityRange);
  style.position = f.top ? CuePosition::kTop : CuePosition::kBottom;
  if (f.margin_percent) style.margin_percent = Within(*f.margin_percent, kCueMarginRange);
  style.max_width_percent = Within(f.width_percent, kCueWidthRange);
  switch (f.alignment) {
    case ui::SettingsFields::Alignment::kLeft: style.alignment = CueAlignment::kLeft; break;
    case ui::SettingsFields::Alignment::kCentre: style.alignment = CueAlignment::kCentre; break;
    case ui::SettingsFields::Alignment::kRight: style.alignment = CueAlignment::kRight; break;
  }
  style.line_spacing_percent = Within(f.line_spacing_percent, kCueLineSpacingRange);
  style.ignore_script_styling = f.ignore_script_styling;
  return style;
}

std::optional<ui::SettingsFields> SettingsWindow::Run(bool remember_sync, const ui::Form* owner) {
  // A copy, not a reference: the previews change the overlay's own style, and this is what Cancel
  // or a failure goes back to.
  const CueStyle before = overlay_.cue_style();
  const bool second_below_before = overlay_.second_cue_below();
  ui::SettingsDialogRequest request;
  request.fields = FieldsOf(before, remember_sync);
  request.fields.second_below = second_below_before;
  request.ranges = Ranges();
  request.defaults = FieldsOf(CueStyle{}, false);
  request.on_change = [this](const ui::SettingsFields& fields) {
    const CueStyle preview = StyleOf(fields);
    // Skips restyling the overlay when the change touched only something outside the style, such
    // as second_below or remember_sync.
    if (!(preview == overlay_.cue_style())) overlay_.SetCueStyle(preview);
    overlay_.SetSecondCueBelow(fields.second_below);
  };
  request.owner = owner;
  previewing_ = true;
  std::optional<ui::SettingsFields> accepted;
  try {
    accepted = ui::RunSettingsDialog(app_, std::move(request));
  } catch (...) {
    // A failure of the dialog is treated like Cancel before it is passed on, so no half-edited
    // preview stays on the overlay.
    previewing_ = false;
    overlay_.SetCueStyle(before);
    overlay_.SetSecondCueBelow(second_below_before);
    throw;
  }
  // Must come before the final SetCueStyle, so that code asking previewing() during that call gets
  // false.
  previewing_ = false;
  // Put back, or set once more as accepted: now it counts as a change.
  overlay_.SetCueStyle(accepted ? StyleOf(*accepted) : before);
  overlay_.SetSecondCueBelow(accepted ? accepted->second_below : second_below_before);
  // These are the fields as the dialog gave them, without StyleOf's clamping. The caller also
  // finds remember_sync here, which Run itself does not apply.
  return accepted;
}

}  // namespace telvora
