#pragma once
// A script's entry handed to a cue display, with the script's own styling
// when it has any.
#include "playback/cue_display.h"
#include "playback/loaded_script.h"

namespace telvora {

void ShowCueOf(const LoadedScript& script, int index, CueDisplay& display);
void ShowSecondCueOf(const LoadedScript& script, int index, CueDisplay& display);

}  // namespace telvora
