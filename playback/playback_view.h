#pragma once
// What playback shows: the one way from the playback model to the screen.
// The program's panel and overlay implement it together; `telvora-cue`
// implements it as a timetable. Every call describes the new state, so a
// view may draw it at once or later, except ShowCue, which is on screen
// when it returns.
#include <string>

namespace telvora {

// The panel's pressed-button pictures that commands themselves set.
enum class PressedPicture { kPlay, kPause, kFrameRateUp, kFrameRateDown };

class PlaybackView {
 public:
  virtual ~PlaybackView() = default;

  // The script held: its file name (no folders) and its number of lines.
  virtual void ShowScript(const std::string& file_name, int line_count) = 0;
  // The seek bar's end (a position past the last line) and whether it takes seeks.
  virtual void ShowSeekRange(int max, bool enabled) = 0;
  // The line that shows next, on the seek bar and as the current number.
  virtual void ShowPosition(int next_cue) = 0;

  // The cue display: a cue's text, painted before this returns so that a
  // cue is on screen on time; the display left empty but visible; the
  // display hidden; the idle banner.
  virtual void ShowCue(const std::string& text) = 0;
  virtual void BlankCue() = 0;
  virtual void HideCue() = 0;
  virtual void ShowIdleBanner() = 0;
  // Play: the overlay window and the cue display come into view, with
  // whatever text they hold.
  virtual void RevealCueDisplay() = 0;

  // Read-outs of the settings.
  virtual void ShowFrameRate(const std::string& text) = 0;
  virtual void ShowHold(const std::string& text) = 0;
  virtual void ShowDelay(const std::string& text) = 0;
  virtual void ShowSpeed(int speed) = 0;
  virtual void ShowFontSize(int size_pt) = 0;

  virtual void ShowPressed(PressedPicture picture, bool pressed) = 0;
};

}  // namespace telvora
