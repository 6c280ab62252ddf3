#pragma once
// A link to an mpv the test plays itself, on a virtual clock: whether
// something listens, what the source sent, what mpv says back, and the
// alarm run when the test moves the clock on.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "follow/mpv/ipc_link.h"

namespace follow::testing {

class FakeIpcLink : public mpv::IpcLink {
 public:
  bool Open(std::string* why_not) override {
    ++opens;
    open = listening;
    if (!open) *why_not = "No such file or directory";
    return open;
  }
  void Send(std::string_view bytes) override {
    if (open) sent.emplace_back(bytes);
  }
  void Close() override { open = false; }
  int64_t NowUs() override { return now_us; }
  void ArmAt(int64_t due_us) override { alarm_us = due_us; }
  void Disarm() override { alarm_us.reset(); }

  // Moves the clock on by `us`, running the alarm each time it falls due.
  void Advance(int64_t us) {
    const int64_t end = now_us + us;
    while (alarm_us && *alarm_us <= end) {
      now_us = std::max(now_us, *alarm_us);
      alarm_us.reset();
      if (OnAlarm) OnAlarm();
    }
    now_us = end;
  }
  // mpv writes `text` (whole lines or not).
  void Receive(std::string_view text) {
    if (open && OnReceived) OnReceived(text);
  }
  // mpv goes away.
  void Drop() {
    listening = false;
    if (!open) return;
    open = false;
    if (OnLost) OnLost();
  }

  bool listening = false;
  bool open = false;
  int opens = 0;
  int64_t now_us = 1'000'000'000;
  std::optional<int64_t> alarm_us;
  std::vector<std::string> sent;
};

}  // namespace follow::testing
