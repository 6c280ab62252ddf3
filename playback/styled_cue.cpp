/*
 * Hands one entry's text to a cue display, by the styled call when the script has styling for it
 * and the plain one otherwise; the two functions differ only in the display channel.
 */
#include "playback/styled_cue.h"

namespace telvora {

void ShowCueOf(const LoadedScript& script, int index, CueDisplay& display) {
  const std::string text = script.ShownText(index);
  if (const std::optional<CueStyling> styling = script.Styling(index)) {
    display.ShowStyledCue(text, *styling);
  } else {
    display.ShowCue(text);
  }
}

void ShowSecondCueOf(const LoadedScript& script, int index, CueDisplay& display) {
  const std::string text = script.ShownText(index);
  if (const std::optional<CueStyling> styling = script.Styling(index)) {
    display.ShowStyledSecondCue(text, *styling);
  } else {
    display.ShowSecondCue(text);
  }
}

}  // namespace telvora
