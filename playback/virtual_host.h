#pragma once
// A host on a virtual clock: time moves only when told, alarms fall due in
// order as it does. Files are read with the C library, ANSI text with one
// of the code pages the script reader knows. `telvora-cue` plays on it, and
// so do the model's own tests.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "playback/playback_host.h"

namespace telvora {

class VirtualHost : public PlaybackHost {
 public:
  VirtualHost();
  ~VirtualHost() override;

  int64_t NowMs() override { return now_ms_; }
  std::unique_ptr<Alarm> NewAlarm(std::function<void()> on_due) override;
  std::optional<std::string> ReadFile(const std::string& path, std::string* why_not) override;
  // Into a buffer not zero-filled first.
  std::optional<base::TextBuffer> ReadText(const std::string& path, std::string* why_not) override;
  std::string AnsiToUtf8(std::string_view bytes) override;
  char DecimalSeparator() override { return decimal_separator; }

  // Runs the first alarm due within `limit_ms` from now, moving the clock to
  // its due time; false (the clock moved by the limit) when none is.
  bool AdvanceToNextAlarm(int64_t limit_ms);
  // Moves the clock by `ms`, running every alarm due on the way.
  void AdvanceBy(int64_t ms);
  bool AnyAlarmArmed() const { return !due_.empty(); }

  std::string ansi_code_page = "windows-1252";
  char decimal_separator = ',';

 private:
  class VirtualAlarm;
  friend class VirtualAlarm;

  int64_t now_ms_ = 0;
  uint64_t sequence_ = 0;
  // Pending alarms by due time, then by the order they were armed.
  std::map<std::pair<int64_t, uint64_t>, VirtualAlarm*> due_;
};

}  // namespace telvora
