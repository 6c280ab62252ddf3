#pragma once
// How the overlay draws a cue. The overlay owns it; the panel's font arrows
// step it through the program.
namespace telvora {

struct CueStyle {
  int font_size_pt = 24;  // 32 px high
  friend bool operator==(const CueStyle&, const CueStyle&) = default;
};

}  // namespace telvora
