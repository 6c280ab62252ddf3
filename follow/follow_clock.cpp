#include "follow/follow_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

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
  const double elapsed_us = static_cast<double>(host_ms - anchor_.host_ms) * pace_us_per_ms_;
  return anchor_.position_us + static_cast<int64_t>(std::floor(elapsed_us));
}

int64_t FollowClock::PositionUs() { return ExtrapolateUs(host_.NowMs()); }

int64_t FollowClock::PositionMs() { return FloorDiv(PositionUs(), 1000); }

std::optional<int64_t> FollowClock::HostTimeAt(int64_t position_ms) {
  if (!running()) return std::nullopt;
  const double ahead_us = static_cast<double>(position_ms * 1000 - anchor_.position_us);
  int64_t at = anchor_.host_ms + static_cast<int64_t>(std::ceil(ahead_us / pace_us_per_ms_));
  // Floating-point rounding must never leave the wait a millisecond short.
  while (ExtrapolateUs(at) < position_ms * 1000) ++at;
  return at;
}

void FollowClock::AlignTo(int64_t position_us, int64_t host_ms) {
  anchor_ = {host_ms, position_us};
  pace_us_per_ms_ = rate_ * 1000.0;
  stepped_ = false;
  wide_fits_ = 0;
  recent_.clear();
  recent_.push_back(anchor_);
  has_position_ = true;
}

void FollowClock::Fit(int64_t now_ms) {
  while (!recent_.empty() && recent_.front().host_ms < now_ms - kWindowMs) recent_.pop_front();
  const size_t n = recent_.size();
  if (n < 3) return;
  double mean_x = 0;
  double mean_y = 0;
  for (const Sample& s : recent_) {
    mean_x += static_cast<double>(s.host_ms - now_ms);
    mean_y += static_cast<double>(s.position_us - recent_.back().position_us);
  }
  mean_x /= static_cast<double>(n);
  mean_y /= static_cast<double>(n);
  double covariance = 0;
  double variance = 0;
  for (const Sample& s : recent_) {
    const double x = static_cast<double>(s.host_ms - now_ms) - mean_x;
    const double y = static_cast<double>(s.position_us - recent_.back().position_us) - mean_y;
    covariance += x * y;
    variance += x * x;
  }
  const double told = rate_ * 1000.0;
  double pace = variance > 0 ? covariance / variance : told;
  pace = std::clamp(pace, told * (1 - kMostRateError), told * (1 + kMostRateError));
  // The line's value now, relative to the newest report.
  double at_now = mean_y - pace * mean_x;
  double lowest = 0;
  double highest = 0;
  bool first = true;
  for (const Sample& s : recent_) {
    const double x = static_cast<double>(s.host_ms - now_ms);
    const double y = static_cast<double>(s.position_us - recent_.back().position_us);
    const double residual = y - (at_now + pace * x);
    lowest = first ? residual : std::min(lowest, residual);
    highest = first ? residual : std::max(highest, residual);
    first = false;
  }
  // Stepping shows as a wide scatter fit after fit; one wide fit (a busy
  // moment) is not enough, and a narrow one ends it.
  const double spread = highest - lowest;
  if (n >= 8 && spread > static_cast<double>(kSteppedSpreadUs)) {
    if (++wide_fits_ >= kWideFitsToStep) stepped_ = true;
  } else if (spread < static_cast<double>(kSteppedSpreadUs) * 2 / 3) {
    wide_fits_ = 0;
    stepped_ = false;
  }
  if (stepped_) {
    // The reports read late by up to a step, never early: the line goes
    // through the one furthest ahead, at the told rate, or slower when the
    // player falls behind what it tells (never faster: that would run
    // ahead of the film).
    pace = std::min(pace, told);
    at_now = -std::numeric_limits<double>::infinity();
    for (const Sample& s : recent_) {
      const double x = static_cast<double>(s.host_ms - now_ms);
      const double y = static_cast<double>(s.position_us - recent_.back().position_us);
      at_now = std::max(at_now, y - pace * x);
    }
  }
  anchor_ = {now_ms, recent_.back().position_us + static_cast<int64_t>(std::llround(at_now))};
  pace_us_per_ms_ = pace;
}

bool FollowClock::SetRunning(bool playing, int64_t now_ms) {
  if (playing == playing_) return false;
  // The position where it stands is where it goes on from.
  const int64_t here = ExtrapolateUs(now_ms);
  playing_ = playing;
  anchor_ = {now_ms, here};
  pace_us_per_ms_ = rate_ * 1000.0;
  recent_.clear();
  return true;
}

bool FollowClock::Take(const PlayerReport& report) {
  if (suspended_) return false;
  const int64_t now = host_.NowMs();
  bool moved = false;
  if (report.rate && std::abs(*report.rate - rate_) > 1e-9) {
    const int64_t here = ExtrapolateUs(now);
    rate_ = *report.rate;
    pace_us_per_ms_ = rate_ * 1000.0;
    anchor_ = {now, here};
    recent_.clear();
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
  const int64_t before = ExtrapolateUs(now);
  const double pace_before = pace_us_per_ms_;
  recent_.push_back({now, reported});
  if (recent_.size() < 3) {
    if (gap >= 0 || gap <= -kJitterUs) anchor_ = {now, reported};
  } else {
    Fit(now);
  }
  return moved || ExtrapolateUs(now) != before || pace_us_per_ms_ != pace_before;
}

void FollowClock::Lose() { SetRunning(false, host_.NowMs()); }

void FollowClock::Reset() {
  playing_ = false;
  suspended_ = false;
  has_position_ = false;
  stepped_ = false;
  wide_fits_ = 0;
  rate_ = 1.0;
  pace_us_per_ms_ = 1000.0;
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
