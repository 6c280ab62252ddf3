/*
 * Simulates time for alarms: the clock is a plain number that jumps from one due time to the next.
 * Arming puts an alarm in the host's ordered map, and advancing takes the earliest entry, sets the
 * clock and fires it. Armed alarms are held there by raw pointer, so each takes itself out when
 * cancelled, fired or destroyed, and the host must outlive them.
 */
#include "playback/virtual_host.h"

#include <algorithm>
#include <utility>

#include "base/whole_file.h"
#include "script/code_pages.h"

namespace telvora {

class VirtualHost::VirtualAlarm : public Alarm {
 public:
  VirtualAlarm(VirtualHost& host, std::function<void()> on_due)
      : host_(host), on_due_(std::move(on_due)) {}
  ~VirtualAlarm() override { Cancel(); }

  void ArmAt(int64_t due_ms) override {
    // Drops the earlier entry first; once key_ is overwritten it could no longer be found.
    Cancel();
    due_ms_ = due_ms;
    // The sequence number keeps keys unique: two alarms due at 500 both stay, the one armed first
    // firing first.
    key_ = {due_ms, host_.sequence_++};
    host_.due_[key_] = this;
    armed_ = true;
  }
  void Cancel() override {
    if (!armed_) return;
    host_.due_.erase(key_);
    armed_ = false;
  }
  bool armed() const override { return armed_; }
  int64_t due_ms() const override { return due_ms_; }

  void Fire() {
    // Disarmed before the callback runs, so the callback can arm this same alarm again.
    host_.due_.erase(key_);
    armed_ = false;
    if (on_due_) on_due_();
  }

 private:
  VirtualHost& host_;
  std::function<void()> on_due_;
  bool armed_ = false;
  int64_t due_ms_ = 0;
  std::pair<int64_t, uint64_t> key_;
};

VirtualHost::VirtualHost() = default;
VirtualHost::~VirtualHost() = default;

std::unique_ptr<Alarm> VirtualHost::NewAlarm(std::function<void()> on_due) {
  return std::make_unique<VirtualAlarm>(*this, std::move(on_due));
}

std::optional<std::string> VirtualHost::ReadFile(const std::string& path, std::string* why_not) {
  return base::ReadWholeFile(path, why_not);
}

std::optional<base::TextBuffer> VirtualHost::ReadText(const std::string& path,
                                                      std::string* why_not) {
  return base::ReadWholeFileText(path, why_not);
}

std::string VirtualHost::AnsiToUtf8(std::string_view bytes) {
  return script::DecodeSingleByte(bytes, ansi_code_page);
}

bool VirtualHost::AdvanceToNextAlarm(int64_t limit_ms) {
  const int64_t until = now_ms_ + std::max<int64_t>(limit_ms, 0);
  if (due_.empty() || due_.begin()->first.first > until) {
    now_ms_ = until;
    return false;
  }
  VirtualAlarm* alarm = due_.begin()->second;
  // An alarm armed in the past falls due now.
  now_ms_ = std::max(now_ms_, due_.begin()->first.first);
  alarm->Fire();
  return true;
}

void VirtualHost::AdvanceBy(int64_t ms) {
  const int64_t until = now_ms_ + ms;
  // From 100 with 50 to go and alarms at 120 and 170, the first fires at 120, then the clock stops
  // at 150.
  while (AdvanceToNextAlarm(until - now_ms_)) {
  }
}

}  // namespace telvora
