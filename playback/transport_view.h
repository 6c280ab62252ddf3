#pragma once
// What the transport shows: the script held, where playback stands in it,
// the settings and the state of the Play and Pause commands. The panel
// implements it; every call describes the new state.
#include <string>

namespace telvora {

class TransportView {
 public:
  virtual ~TransportView() = default;

  // The script held: its file name (no folders) and its number of lines.
  virtual void ShowScript(const std::string& file_name, int line_count) = 0;
  // The seek range's end (a position past the last line) and whether it
  // takes seeks.
  virtual void ShowSeekRange(int max, bool enabled) = 0;
  // The line that shows next, as the seek position and the current number.
  virtual void ShowPosition(int next_cue) = 0;

  // Read-outs of the settings.
  virtual void ShowFrameRate(const std::string& text) = 0;
  virtual void ShowHold(const std::string& text) = 0;
  virtual void ShowDelay(const std::string& text) = 0;
  virtual void ShowSpeed(int speed) = 0;

  // Play stays pressed from the user's Play until the run is stopped; Pause
  // while it holds the run.
  virtual void ShowPlayPressed(bool pressed) = 0;
  virtual void ShowPausePressed(bool pressed) = 0;
};

}  // namespace telvora
