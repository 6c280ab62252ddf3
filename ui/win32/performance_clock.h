#pragma once
// The backend's monotonic clock: the performance counter, read as
// milliseconds since the clock was made. Integer arithmetic throughout, split
// so that no product overflows in any lifetime a program can have.
#include <windows.h>

#include <cstdint>

namespace ui::win32 {

class PerformanceClock {
 public:
  PerformanceClock() {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    frequency_ = value.QuadPart;
    start_ = RawTicks();
  }

  // Counter ticks since the start.
  int64_t Ticks() const { return RawTicks() - start_; }
  int64_t frequency() const { return frequency_; }

  // Whole milliseconds (rounded down) in `ticks`.
  int64_t MsFloor(int64_t ticks) const {
    return (ticks / frequency_) * 1000 + (ticks % frequency_) * 1000 / frequency_;
  }
  // The same, with the fraction (for measurements).
  double MsExact(int64_t ticks) const {
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency_);
  }
  // The first tick at which MsFloor reaches `ms`.
  int64_t TicksAtMs(int64_t ms) const {
    if (ms <= 0) return 0;
    return (ms / 1000) * frequency_ + ((ms % 1000) * frequency_ + 999) / 1000;
  }
  int64_t NowMs() const { return MsFloor(Ticks()); }

 private:
  static int64_t RawTicks() {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
  }

  int64_t frequency_ = 1;
  int64_t start_ = 0;
};

}  // namespace ui::win32
