/*
 * Passes the playback model's requests for time, alarms, files and text on to the ui application
 * and its backend, with a small adapter that turns a ui timer into an alarm.
 */
#include "shell/ui_playback_host.h"

#include <utility>

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/timer.h"

namespace telvora {

namespace {

// Each alarm owns one timer, so arming or cancelling it leaves other alarms alone.
class TimerAlarm : public Alarm {
 public:
  TimerAlarm(ui::Application& app, std::function<void()> on_due)
      : timer_(app, "Playback", 1000, false) {
    timer_.OnTimer = std::move(on_due);
  }
  void ArmAt(int64_t due_ms) override { timer_.FireOnceAt(due_ms); }
  // Cancelling disables the timer but keeps its callback, which is set once in the constructor.
  void Cancel() override { timer_.SetEnabled(false); }
  bool armed() const override { return timer_.armed(); }
  int64_t due_ms() const override { return timer_.due_ms(); }

 private:
  ui::Timer timer_;
};

}  // namespace

int64_t UiPlaybackHost::NowMs() { return app_.backend().NowMs(); }

std::unique_ptr<Alarm> UiPlaybackHost::NewAlarm(std::function<void()> on_due) {
  // The alarm's timer is built on app_, which is held here by reference, so the application has to
  // outlive this host.
  return std::make_unique<TimerAlarm>(app_, std::move(on_due));
}

std::optional<std::string> UiPlaybackHost::ReadFile(const std::string& path,
                                                    std::string* why_not) {
  return app_.backend().ReadFileDenyWrite(path, why_not);
}

std::optional<base::TextBuffer> UiPlaybackHost::ReadText(const std::string& path,
                                                         std::string* why_not) {
  return app_.backend().ReadTextDenyWrite(path, why_not);
}

std::string UiPlaybackHost::AnsiToUtf8(std::string_view bytes) {
  return app_.backend().AnsiToUtf8(bytes);
}

char UiPlaybackHost::DecimalSeparator() { return app_.DecimalSeparator(); }

}  // namespace telvora
