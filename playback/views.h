#pragma once
// The model's views: every cue display and transport view registered gets
// each call, in the order they registered. A view registers once it is
// built and leaves before it is destroyed.
#include <string>
#include <vector>

#include "playback/cue_display.h"
#include "playback/transport_view.h"

namespace telvora {

class Views final : public CueDisplay, public TransportView {
 public:
  void AddCueDisplay(CueDisplay& display);
  void RemoveCueDisplay(CueDisplay& display);
  void AddTransportView(TransportView& view);
  void RemoveTransportView(TransportView& view);

  void ShowCue(const std::string& text) override;
  void BlankCue() override;
  void HideCue() override;
  void ShowIdleBanner() override;
  void RevealCueDisplay() override;
  void ShowSecondCue(const std::string& text) override;
  void HideSecondCue() override;
  void ShowStyledCue(const std::string& text, const CueStyling& styling) override;
  void ShowStyledSecondCue(const std::string& text, const CueStyling& styling) override;

  void ShowScript(const std::string& file_name, int line_count) override;
  void ShowSeekRange(int max, bool enabled) override;
  void ShowPosition(int next_cue) override;
  void ShowFrameRate(const std::string& text) override;
  void ShowHold(const std::string& text) override;
  void ShowDelay(const std::string& text) override;
  void ShowSpeed(int speed) override;
  void ShowPlayPressed(bool pressed) override;
  void ShowPausePressed(bool pressed) override;

 private:
  std::vector<CueDisplay*> cue_displays_;
  std::vector<TransportView*> transport_views_;
};

}  // namespace telvora
