/*
 * Holds the decisions about MPRIS players that need no bus: string functions for names and status,
 * and two small state machines. ReadGate expects WaitBeforeRead, then Sent when the read goes out,
 * then Answered once it is over; without Answered it refuses further reads. SeekedFilter remembers
 * the last Seeked it let through and compares the next one with it.
 */
#include "follow/mpris/mpris_rules.h"

#include <algorithm>

namespace follow::mpris {

namespace {
constexpr std::string_view kIdPrefix = "mpris:";
constexpr std::string_view kInstanceSuffix = ".instance";
}  // namespace

bool IsPlayerBusName(std::string_view bus_name) {
  return bus_name.size() > kBusNamePrefix.size() && bus_name.starts_with(kBusNamePrefix);
}

std::string PlayerId(std::string_view bus_name) {
  return std::string(kIdPrefix) + std::string(bus_name);
}

std::string FallbackPlayerName(std::string_view bus_name) {
  std::string_view rest = bus_name;
  if (rest.starts_with(kBusNamePrefix)) rest.remove_prefix(kBusNamePrefix.size());
  const size_t instance = rest.find(kInstanceSuffix);
  // "org.mpris.MediaPlayer2.vlc.instance42" leaves "vlc.instance42", with the suffix found at 3,
  // so "vlc" remains. A suffix at 0 is kept, since cutting there would leave no name.
  if (instance != std::string_view::npos && instance > 0) rest = rest.substr(0, instance);
  return std::string(rest);
}

std::string PreferredBusName(const std::vector<std::string>& bus_names) {
  const auto shortest = std::min_element(
      bus_names.begin(), bus_names.end(),
      [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  return shortest == bus_names.end() ? std::string() : *shortest;
}

std::optional<PlayStatus> ParsePlaybackStatus(std::string_view text) {
  if (text == "Playing") return PlayStatus::kPlaying;
  if (text == "Paused") return PlayStatus::kPaused;
  if (text == "Stopped") return PlayStatus::kStopped;
  return std::nullopt;
}

std::optional<int64_t> ReadGate::WaitBeforeRead(int64_t now_us) const {
  if (in_flight_) return std::nullopt;
  if (!last_sent_us_) return 0;
  // The interval runs from the sending, not the answer: sent at 1,000,000 and asked at 1,100,000,
  // the wait is 150,000. Once the interval has passed the difference is negative and is raised to
  // 0.
  return std::max<int64_t>(0, *last_sent_us_ + kIntervalUs - now_us);
}

void ReadGate::Sent(int64_t now_us) {
  last_sent_us_ = now_us;
  in_flight_ = true;
}

void ReadGate::Answered() { in_flight_ = false; }

bool SeekedFilter::IsRepeat(int64_t position_us, int64_t now_us) {
  const bool repeat = last_ && last_->position_us == position_us &&
                      now_us - last_->at_us < kRepeatWindowUs;
  // A repeat does not open a new window: a third copy a second after the
  // first is a seek of its own.
  if (!repeat) last_ = Seen{position_us, now_us};
  return repeat;
}

}  // namespace follow::mpris
