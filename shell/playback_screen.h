#pragma once
// What playback shows, on the program's windows: the overlay carries the
// cue, the panel its copy, the read-outs, the seek bar and the pressed
// pictures.
#include <string>

#include "playback/playback_view.h"

namespace telvora {

class TForm1;
class TForm2;

class PlaybackScreen : public PlaybackView {
 public:
  // The panel is made after the playback model it drives, so it comes
  // later; nothing is shown before it does.
  explicit PlaybackScreen(TForm2& overlay) : overlay_(overlay) {}
  void AttachPanel(TForm1& panel) { panel_ = &panel; }

  void ShowScript(const std::string& file_name, int line_count) override;
  void ShowSeekRange(int max, bool enabled) override;
  void ShowPosition(int next_cue) override;
  void ShowCue(const std::string& text) override;
  void BlankCue() override;
  void HideCue() override;
  void ShowIdleBanner() override;
  void RevealCueDisplay() override;
  void ShowFrameRate(const std::string& text) override;
  void ShowHold(const std::string& text) override;
  void ShowDelay(const std::string& text) override;
  void ShowSpeed(int speed) override;
  void ShowFontSize(int size_pt) override;
  void ShowPressed(PressedPicture picture, bool pressed) override;

 private:
  TForm1& panel() const;

  TForm2& overlay_;
  TForm1* panel_ = nullptr;
};

}  // namespace telvora
