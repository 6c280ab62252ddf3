#pragma once
// Where the cue shows: the overlay's letters, the panel's copy of the cue,
// `telvora-cue`'s timetable. Every call describes the new state, so a
// display may draw it at once or later, except ShowCue, which is on screen
// when it returns.
#include <string>

#include "script/style_runs.h"

namespace telvora {

// The script's own styling of a cue: its text as the styling sees it (the
// shown text, or a MicroDVD line's without its style codes) and the runs
// over that text.
struct CueStyling {
  std::string text;
  script::StyleRuns runs;
};

class CueDisplay {
 public:
  virtual ~CueDisplay() = default;

  // A cue's text, painted before this returns so that a cue is on screen on
  // time.
  virtual void ShowCue(const std::string& text) = 0;
  // The display left empty but visible.
  virtual void BlankCue() = 0;
  // The display hidden, its text kept.
  virtual void HideCue() = 0;
  // Nothing plays: the idle banner, visible.
  virtual void ShowIdleBanner() = 0;
  // Play: the display (and the window that holds it) comes into view, with
  // whatever text it holds.
  virtual void RevealCueDisplay() = 0;

  // The second script's cue, shown beside the first's while due; a display
  // that has no place for it leaves these as they are.
  virtual void ShowSecondCue(const std::string& text) { (void)text; }
  virtual void HideSecondCue() {}

  // A cue the script styles: `text` is what ShowCue would show. A display
  // that draws no styling shows `text` as ever.
  virtual void ShowStyledCue(const std::string& text, const CueStyling& styling) {
    (void)styling;
    ShowCue(text);
  }
  virtual void ShowStyledSecondCue(const std::string& text, const CueStyling& styling) {
    (void)styling;
    ShowSecondCue(text);
  }
};

}  // namespace telvora
