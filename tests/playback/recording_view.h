/*
 * Turns calls on the view into text lines in one shared list. RecordingView is both the cue
 * display and the transport view, so a model given the same object for both roles leaves its calls
 * to the two in the order they came, and a test can compare them with expected strings, whole or
 * by prefix.
 */
#pragma once
// A playback view that writes down every call it gets, one line each, for
// tests of the model alone.
#include <string>
#include <vector>

#include "playback/cue_display.h"
#include "playback/transport_view.h"

namespace telvora::testing {

class RecordingView : public CueDisplay, public TransportView {
 public:
  // Grows until a test clears it, which lets one step's calls be checked apart from those before.
  std::vector<std::string> calls;

  // The calls that start with `prefix`, in order.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
      if (call.starts_with(prefix)) matching.push_back(call);
    }
    return matching;
  }

  void ShowScript(const std::string& file_name, int line_count) override {
    calls.push_back("script " + file_name + " " + std::to_string(line_count));
  }
  void ShowSeekRange(int max, bool enabled) override {
    // The suffix appears when the bar is disabled; an enabled range is the plain form.
    calls.push_back("seek range " + std::to_string(max) + (enabled ? "" : " off"));
  }
  void ShowPosition(int next_cue) override {
    calls.push_back("position " + std::to_string(next_cue));
  }
  void ShowCue(const std::string& text) override { calls.push_back("cue " + text); }
  void BlankCue() override { calls.push_back("blank"); }
  void HideCue() override { calls.push_back("hide"); }
  void ShowIdleBanner() override { calls.push_back("banner"); }
  void RevealCueDisplay() override { calls.push_back("reveal"); }
  // The leading "second" keeps these lines out of Matching("cue") and Matching("hide").
  void ShowSecondCue(const std::string& text) override { calls.push_back("second " + text); }
  void HideSecondCue() override { calls.push_back("second hide"); }
  void ShowFrameRate(const std::string& text) override { calls.push_back("frame rate " + text); }
  void ShowHold(const std::string& text) override { calls.push_back("hold " + text); }
  void ShowDelay(const std::string& text) override { calls.push_back("delay " + text); }
  void ShowSpeed(int speed) override { calls.push_back("speed " + std::to_string(speed)); }
  void ShowPlayPressed(bool pressed) override {
    calls.push_back(std::string("pressed play") + (pressed ? " on" : " off"));
  }
  void ShowPausePressed(bool pressed) override {
    calls.push_back(std::string("pressed pause") + (pressed ? " on" : " off"));
  }
};

}  // namespace telvora::testing
