#include "playback/frames.h"

#include "ui/convert.h"

namespace telvora {

namespace {

int32_t ThroughText(long double ms, char separator) {
  return ui::StrToInt(ui::FloatToStrGeneral(ui::TruncTowardZero(ms), separator));
}

}  // namespace

int32_t FramesToMs(int64_t frames, long double fps, char separator) {
  return ThroughText(ui::CheckedDivide(static_cast<long double>(frames), fps) * 1000.0L, separator);
}

int32_t FirstCueDelayMs(int64_t first_start, long double fps, int64_t delay_tenths,
                        char separator) {
  const long double ms = ui::CheckedDivide(static_cast<long double>(first_start), fps) * 1000.0L +
                         static_cast<long double>(delay_tenths) * 100.0L;
  return ThroughText(ms, separator);
}

}  // namespace telvora
