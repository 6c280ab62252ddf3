#include "follow/follow_clock.h"

#include <cmath>
#include <cstdlib>

#include "playback/playback_host.h"

namespace follow {

namespace {

// Below this a player counts as standing still.
constexpr double kSmallestRate = 1e-6;

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

bool FollowClock::running() const { return playing_ && rate_ > kSmallestRate; }

int64_t FollowClock::ExtrapolateUs(int64_t host_ms) const {
  if (!running()) return anchor_.position_us;
  const double elapsed_us = static_cast<double>(host_ms - anchor_.host_ms) * 1000.0 * rate_;
  return anchor_.position_us + static_cast<int64_t>(std::floor(elapsed_us));
}

int64_t FollowClock::PositionUs() { return ExtrapolateUs(host_.NowMs()); }

int64_t FollowClock::PositionMs() { return FloorDiv(PositionUs(), 1000); }

std::optional<int64_t> FollowClock::HostTimeAt(int64_t position_ms) {
  if (!running()) return std::nullopt;
  const double ahead_us = static_cast<double>(position_ms * 1000 - anchor_.position_us);
  int64_t at = anchor_.host_ms + static_cast<int64_t>(std::ceil(ahead_us / 1000.0 / rate_));
  // Floating-point rounding must never leave the wait a millisecond short.
  while (ExtrapolateUs(at) < position_ms * 1000) ++at;
  return at;
}

void FollowClock::AlignTo(int64_t position_us, int64_t host_ms) {
  anchor_ = {host_ms, position_us};
  recent_.clear();
  recent_.push_back(anchor_);
  has_position_ = true;
}

void FollowClock::ChooseAnchor(int64_t now_ms) {
  while (!recent_.empty() && recent_.front().host_ms < now_ms - kWindowMs) recent_.pop_front();
  if (recent_.empty()) return;
  // At one rate the projections differ by constants: the furthest ahead
  // now is the furthest ahead at any time.
  const auto ahead = [this](const Sample& s) {
    return static_cast<double>(s.position_us) - static_cast<double>(s.host_ms) * 1000.0 * rate_;
  };
  Sample best = recent_.front();
  for (const Sample& s : recent_) {
    if (ahead(s) >= ahead(best)) best = s;
  }
  anchor_ = best;
}

bool FollowClock::SetRunning(bool playing, int64_t now_ms) {
  if (playing == playing_) return false;
  // The position where it stands is where it goes on from.
  const int64_t here = ExtrapolateUs(now_ms);
  playing_ = playing;
  anchor_ = {now_ms, here};
  recent_.clear();
  if (playing_) recent_.push_back(anchor_);
  return true;
}

bool FollowClock::Take(const PlayerReport& report) {
  if (suspended_) return false;
  const int64_t now = host_.NowMs();
  bool moved = false;
  if (report.rate && std::abs(*report.rate - rate_) > 1e-9) {
    const int64_t here = ExtrapolateUs(now);
    rate_ = *report.rate;
    anchor_ = {now, here};
    recent_.clear();
    if (running()) recent_.push_back(anchor_);
    moved = true;
  }
  if (report.status) moved |= SetRunning(*report.status == PlayStatus::kPlaying, now);
  if (!report.position_us) return moved;

  const int64_t reported = *report.position_us;
  // The position a pause is told with is where the player stands.
  const bool pause_told = report.status && *report.status != PlayStatus::kPlaying;
  if (!has_position_ || report.seeked || pause_told) {
    AlignTo(reported, now);
    return true;
  }
  // A paused player's position may count on: only a seek moves it.
  if (!running()) return moved;

  const int64_t gap = reported - ExtrapolateUs(now);
  if (std::llabs(gap) > kRealignUs) {
    AlignTo(reported, now);
    return true;
  }
  // Every report is a lower bound of the true position: a late one (jitter
  // under 50 ms, or a stepped position) stays in the window without moving
  // the clock back while a newer one reads further ahead.
  const Sample before = anchor_;
  recent_.push_back({now, reported});
  ChooseAnchor(now);
  return moved || anchor_.host_ms != before.host_ms || anchor_.position_us != before.position_us;
}

void FollowClock::Lose() { SetRunning(false, host_.NowMs()); }

void FollowClock::Reset() {
  playing_ = false;
  suspended_ = false;
  has_position_ = false;
  rate_ = 1.0;
  anchor_ = {host_.NowMs(), 0};
  recent_.clear();
}

void FollowClock::Suspend() { suspended_ = true; }

void FollowClock::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  has_position_ = false;
}

void FollowClock::Run() { SetRunning(true, host_.NowMs()); }

void FollowClock::Hold() { SetRunning(false, host_.NowMs()); }

void FollowClock::MoveTo(int64_t position_ms) { AlignTo(position_ms * 1000, host_.NowMs()); }

}  // namespace follow
