#pragma once
// The playback model's host in the program: the backend's monotonic clock
// and timers, its file read and ANSI decoding, the user's decimal separator.
#include "playback/playback_host.h"

namespace ui {
class Application;
}

namespace telvora {

class UiPlaybackHost : public PlaybackHost {
 public:
  explicit UiPlaybackHost(ui::Application& app) : app_(app) {}

  int64_t NowMs() override;
  std::unique_ptr<Alarm> NewAlarm(std::function<void()> on_due) override;
  std::optional<std::string> ReadFile(const std::string& path, std::string* why_not) override;
  std::optional<base::TextBuffer> ReadText(const std::string& path, std::string* why_not) override;
  std::string AnsiToUtf8(std::string_view bytes) override;
  char DecimalSeparator() override;

 private:
  ui::Application& app_;
};

}  // namespace telvora
